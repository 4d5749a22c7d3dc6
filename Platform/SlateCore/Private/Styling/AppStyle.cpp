/*
 * Serves one process-wide style object whose only state is its name, so a rename also shows
 * through references that Get() handed out earlier.
 */
#include "Styling/AppStyle.h"

namespace
{
	class FNamedSlateStyle : public ISlateStyle
	{
	public:
		virtual const FName& GetStyleSetName() const override { return Name; }

		FName Name = FName(TEXT("CoreStyle"));
	};

	FNamedSlateStyle& GetAppStyle()
	{
		// Created on first use and never deleted, so it can still be read while other statics are
		// being destroyed.
		static FNamedSlateStyle* Style = new FNamedSlateStyle();
		return *Style;
	}
}

const ISlateStyle& FAppStyle::Get()
{
	return GetAppStyle();
}

const FName FAppStyle::GetAppStyleSetName()
{
	return GetAppStyle().Name;
}

void FAppStyle::SetAppStyleSetName(const FName& InName)
{
	GetAppStyle().Name = InName;
}
