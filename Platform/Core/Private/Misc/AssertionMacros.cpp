/*
 * Reports failed conditions on stderr: CheckFailed then aborts the process, while EnsureFailed
 * returns false so that the caller can go on.
 */
#include "Misc/AssertionMacros.h"
#include "Containers/StringConv.h"

#include <cstdio>
#include <cstdlib>

namespace UE::Assert::Private
{
	void CheckFailed(const char* Expression, const char* File, int Line, const TCHAR* Message)
	{
		std::fprintf(stderr, "Assertion failed: %s [%s:%d]%s%s\n", Expression, File, Line, Message ? " " : "", Message ? UE::String::ToUtf8(Message).c_str() : "");
		// abort need not flush stdio buffers, so the message is pushed out first.
		std::fflush(stderr);
		std::abort();
	}

	bool EnsureFailed(const char* Expression, const char* File, int Line)
	{
		std::fprintf(stderr, "Ensure condition failed: %s [%s:%d]\n", Expression, File, Line);
		return false;
	}
}
