#pragma once

#include "CoreMinimal.h"

// How a component came to exist on its actor.
enum class EComponentCreationMethod : uint8
{
	// Part of the actor's native class.
	Native,
	// Made from a Blueprint's component template.
	SimpleConstructionScript,
	// Made by the construction script or an Add Component node.
	UserConstructionScript,
	// Added to one placed actor in its details panel.
	Instance,
};
