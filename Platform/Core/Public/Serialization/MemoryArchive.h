/*
 * Holds the byte position that the memory reader and writer advance.
 */
#pragma once

#include "Serialization/Archive.h"

class FMemoryArchive : public FArchive
{
public:
	virtual int64 Tell() override { return Offset; }
	void Seek(int64 InPos) { Offset = InPos; }

protected:
	int64 Offset = 0;
};
