#pragma once

#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

// Receives log lines with their verbosity and category.
class FOutputDevice
{
public:
	FOutputDevice() = default;
	FOutputDevice(const FOutputDevice&) = default;
	FOutputDevice& operator=(const FOutputDevice&) = default;
	virtual ~FOutputDevice() = default;

	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category, const double Time)
	{
		(void)Time;
		Serialize(V, Verbosity, Category);
	}
	virtual void Flush() {}
	virtual void TearDown() {}
	// Whether Serialize may be called on any thread, at the moment a line is logged. A device
	// that says no gets its lines from the log's own thread, later.
	virtual bool CanBeUsedOnMultipleThreads() const { return false; }

	void Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Str) { Serialize(*Str, Verbosity, Category); }
	void Log(const FString& Str) { Serialize(*Str, ELogVerbosity::Log, FName()); }
	void Log(const TCHAR* Str) { Serialize(Str, ELogVerbosity::Log, FName()); }

	bool bAutoEmitLineTerminator = true;
	bool bSuppressEventTag = false;
};
