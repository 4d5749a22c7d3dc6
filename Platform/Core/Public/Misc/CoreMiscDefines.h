/*
 * Names the choices for string case and search direction, with namespaces keeping the plain
 * enumerators apart.
 */
#pragma once

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}
