/*
 * Turns a chained declaration into a constructed widget. MakeTDecl creates the widget and stamps
 * its debug details, TSlateDecl holds it with the positional arguments, and its operator<<=
 * applies the common arguments before calling Construct. The SLATE_ macros generate the FArguments
 * struct, giving an argument an underscore-prefixed field and a setter that returns the struct.
 * Defaults therefore belong in the FArguments initialiser list, and later chained calls overwrite
 * them.
 */
#pragma once

#include <tuple>
#include <type_traits>
#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

// Widgets are declared in the engine's style:
//
//	SNew(SBox)
//	.MaxDesiredWidth(460.0f)
//	[
//		SNew(STextBlock).Text(Label)
//	]
//
// SNew makes the widget and a declaration; the chained calls fill the widget's FArguments; the
// operator <<= (weaker than the calls and brackets) hands the finished arguments to Construct.

#define SNew(WidgetType, ...) \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) <<= typename WidgetType::FArguments()

// Also stores the widget in ExposeAs. The right side of <<= is evaluated first, so nested
// declarations run before this widget exists and must not read ExposeAs while they do; a lambda
// that reads it later is fine.
#define SAssignNew(ExposeAs, WidgetType, ...) \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)).Expose(ExposeAs) <<= typename WidgetType::FArguments()

// Arguments every widget takes.
struct FSlateBaseNamedArgs
{
	TAttribute<FText> _ToolTipText;
	TAttribute<bool> _IsEnabled = true;
	FName _Tag;
};

// Setters return the widget's own FArguments rather than this base, so common and widget-specific
// calls can be mixed in any order.
template<typename WidgetType>
struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	typedef typename WidgetType::FArguments WidgetArgsType;

	WidgetArgsType& ToolTipText(const TAttribute<FText>& InToolTipText)
	{
		_ToolTipText = InToolTipText;
		return Me();
	}
	WidgetArgsType& IsEnabled(const TAttribute<bool>& InIsEnabled)
	{
		_IsEnabled = InIsEnabled;
		return Me();
	}
	WidgetArgsType& Tag(FName InTag)
	{
		_Tag = InTag;
		return Me();
	}

	// The cast is unchecked and relies on FArguments deriving from this template for its own
	// widget type.
	WidgetArgsType& Me() { return *static_cast<WidgetArgsType*>(this); }
};

// The content of a named slot; never empty, the null widget stands in.
struct TAlwaysValidWidget
{
	TAlwaysValidWidget() : Widget(SNullWidget::NullWidget) {}

	TSharedRef<SWidget> Widget;
};

// What a named slot such as .Content() returns: brackets fill the slot and give the
// declaration back, so the chain goes on.
template<class DeclarationType>
struct NamedSlotProperty
{
	NamedSlotProperty(DeclarationType& InOwnerDeclaration, TAlwaysValidWidget& ContentToSet)
		: OwnerDeclaration(InOwnerDeclaration)
		, SlotContent(ContentToSet)
	{
	}

	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)
	{
		SlotContent.Widget = InChild;
		return OwnerDeclaration;
	}

	// Both members refer into the FArguments being built, so this object must be used within the
	// same declaration and not be kept.
	DeclarationType& OwnerDeclaration;
	TAlwaysValidWidget& SlotContent;
};

// Ends with an open FArguments() so that the widget can add its initialiser list and body;
// SLATE_END_ARGS closes the struct. The public access set here stays in force after it.
#define SLATE_BEGIN_ARGS(InWidgetType) \
	public: \
	struct FArguments : public TSlateBaseNamedArgs<InWidgetType> \
	{ \
		typedef FArguments WidgetArgsType; \
		typedef InWidgetType WidgetType; \
		FArguments()

#define SLATE_END_ARGS() \
	};

// For an attribute named Text this makes the field _Text and two setters: Text takes a value or
// attribute, while Text_Lambda takes a function that is run on each read.
#define SLATE_ATTRIBUTE(AttrType, AttrName) \
	TAttribute<AttrType> _##AttrName; \
	WidgetArgsType& AttrName(const TAttribute<AttrType>& InAttribute) \
	{ \
		_##AttrName = InAttribute; \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	} \
	WidgetArgsType& AttrName##_Lambda(TFunction<AttrType(void)>&& InFunctor) \
	{ \
		_##AttrName = TAttribute<AttrType>::Create(MoveTemp(InFunctor)); \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

// Stores a plain value that is not re-read later. The field has no initialiser, so a bool, number
// or pointer needs a default in the FArguments initialiser list.
#define SLATE_ARGUMENT(ArgType, ArgName) \
	ArgType _##ArgName; \
	WidgetArgsType& ArgName(ArgType InArg) \
	{ \
		_##ArgName = InArg; \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

// An event that is not given stays an unbound delegate, so the widget has to allow for that when
// running it.
#define SLATE_EVENT(DelegateName, EventName) \
	DelegateName _##EventName; \
	WidgetArgsType& EventName(const DelegateName& InDelegate) \
	{ \
		_##EventName = InDelegate; \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

#define SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	NamedSlotProperty<DeclarationType> SlotName() \
	{ \
		return NamedSlotProperty<DeclarationType>(*this, _##SlotName); \
	} \
	TAlwaysValidWidget _##SlotName;

// Generates the named form as well: plain brackets and .Content()[...] write the same field, and
// the last one used wins.
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName) \
	SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild) \
	{ \
		_##SlotName.Widget = InChild; \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

// Slots added with "+ SVerticalBox::Slot() ..." in a declaration.
#define SLATE_SLOT_ARGUMENT(SlotType, SlotName) \
	TArray<typename SlotType::FSlotArguments> _##SlotName; \
	WidgetArgsType& operator+(const typename SlotType::FSlotArguments& SlotToAdd) \
	{ \
		_##SlotName.Add(SlotToAdd); \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

namespace RequiredArgs
{
	// Arguments given to SNew after the widget type; passed to Construct after the named ones.
	template<typename... ArgTypes>
	struct TRequiredArgs
	{
		std::tuple<ArgTypes...> Args;

		template<class WidgetType>
		void CallConstruct(WidgetType* OnWidget, const typename WidgetType::FArguments& WithNamedArgs) const
		{
			// Unpacks the tuple behind the named arguments, so SNew(SRow, A, B) ends in
			// Construct(Args, A, B). They arrive as const references, so Construct cannot move
			// from them or take them by non-const reference.
			std::apply([OnWidget, &WithNamedArgs](const auto&... InArgs) { OnWidget->Construct(WithNamedArgs, InArgs...); }, Args);
		}
	};

	// Decayed types make the tuple own copies or moved values, so it does not depend on the
	// caller's temporaries. A large argument passed by name is therefore copied.
	template<typename... ArgTypes>
	TRequiredArgs<std::decay_t<ArgTypes>...> MakeRequiredArgs(ArgTypes&&... InArgs)
	{
		return TRequiredArgs<std::decay_t<ArgTypes>...>{std::tuple<std::decay_t<ArgTypes>...>(std::forward<ArgTypes>(InArgs)...)};
	}
}

template<class WidgetType, typename RequiredArgsPayloadType>
struct TSlateDecl
{
	TSlateDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgsPayloadType&& InRequiredArgs)
		: _Widget(MakeShared<WidgetType>())
		, _RequiredArgs(MoveTemp(InRequiredArgs))
	{
		// Recorded before Construct runs, so a problem reported from there can already name the
		// widget and the place that declared it.
		_Widget->SetDebugInfo(InType, InFile, OnLine, sizeof(WidgetType));
	}

	// Works on the temporary from MakeTDecl and passes it on to operator<<=. The variable is
	// filled before Construct runs and may be of a base widget type.
	template<class ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = _Widget;
		return MoveTemp(*this);
	}

	template<class ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedRef<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = _Widget;
		return MoveTemp(*this);
	}

	// A weak pointer does not keep the widget alive; whoever takes the reference returned by
	// operator<<= has to.
	template<class ExposeAsWidgetType>
	TSlateDecl&& Expose(TWeakPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = _Widget;
		return MoveTemp(*this);
	}

	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) &&
	{
		// Comes first so that tag, tooltip and enabled state are in place when Construct runs.
		_Widget->SWidgetConstruct(InArgs);
		// Construction is a separate step because the widget is by now owned by a shared
		// reference, so Construct can call AsShared(), which a C++ constructor cannot.
		_RequiredArgs.CallConstruct(&_Widget.Get(), InArgs);
		return _Widget;
	}

	// Being const, it is copied rather than emptied when the declaration is moved.
	const TSharedRef<WidgetType> _Widget;
	RequiredArgsPayloadType _RequiredArgs;
};

// WidgetType is given by the macros, while the payload type is deduced from the positional
// arguments.
template<typename WidgetType, typename RequiredArgsPayloadType>
TSlateDecl<WidgetType, RequiredArgsPayloadType> MakeTDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgsPayloadType&& InRequiredArgs)
{
	return TSlateDecl<WidgetType, RequiredArgsPayloadType>(InType, InFile, OnLine, std::forward<RequiredArgsPayloadType>(InRequiredArgs));
}
