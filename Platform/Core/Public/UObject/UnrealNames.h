/*
 * Supplies the none constant and lookup modes that FName's constructors take.
 */
#pragma once

enum EName
{
	NAME_None = 0,
};

enum EFindName
{
	FNAME_Find,
	FNAME_Add,
};
