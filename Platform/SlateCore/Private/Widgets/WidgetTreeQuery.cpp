/*
 * Flattens a widget tree depth first, placing a parent before its children and siblings in child
 * order.
 */
#include "Widgets/WidgetTreeQuery.h"

namespace
{
	void CollectInto(const TSharedRef<SWidget>& Widget, TArray<TSharedRef<SWidget>>& OutWidgets)
	{
		OutWidgets.Add(Widget);
		FChildren* Children = Widget->GetChildren();
		// A null child list is treated like an empty one, which makes the widget a leaf.
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
		{
			CollectInto(Children->GetChildAt(Index), OutWidgets);
		}
	}
}

TArray<TSharedRef<SWidget>> FWidgetTreeQuery::CollectAll(const TSharedRef<SWidget>& Root)
{
	TArray<TSharedRef<SWidget>> Widgets;
	CollectInto(Root, Widgets);
	return Widgets;
}
