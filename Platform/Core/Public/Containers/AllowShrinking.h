/*
 * Lets callers say whether a removal may release spare capacity.
 */
#pragma once

enum class EAllowShrinking : unsigned char
{
	No,
	Yes,
	Default = Yes
};
