#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

// Stand-in only: walks a widget tree the way a person reads a window, depth first and in slot
// order, so tests and the headless editor can find the texts and controls of what is shown.
struct FWidgetTreeQuery
{
	// The root and everything below it.
	static SLATECORE_API TArray<TSharedRef<SWidget>> CollectAll(const TSharedRef<SWidget>& Root);

	// Every widget below Root (Root included) that was made as WidgetTypeName, cast to T.
	template<typename T>
	static TArray<TSharedRef<T>> FindAllOfType(const TSharedRef<SWidget>& Root, const FName WidgetTypeName)
	{
		TArray<TSharedRef<T>> Found;
		for (const TSharedRef<SWidget>& Widget : CollectAll(Root))
		{
			if (Widget->GetType() == WidgetTypeName)
			{
				Found.Add(StaticCastSharedRef<T>(Widget));
			}
		}
		return Found;
	}

	template<typename T>
	static TSharedPtr<T> FindFirstOfType(const TSharedRef<SWidget>& Root, const FName WidgetTypeName)
	{
		const TArray<TSharedRef<T>> Found = FindAllOfType<T>(Root, WidgetTypeName);
		return Found.Num() > 0 ? TSharedPtr<T>(Found[0]) : TSharedPtr<T>();
	}
};
