/*
 * Carries a log line from FMsg::LogString through the redirector singleton to the registered
 * output devices. Devices that accept calls from several threads get the line at once; for the
 * others the redirector keeps one shared queue, which Flush hands over. One recursive mutex guards
 * both the device list and that queue. SetVerbosity caps a category at its compile-time verbosity,
 * and a Fatal line aborts the process once the redirector returns.
 */
#include "CoreGlobals.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceRedirector.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

bool GIsEditor = true;
bool GIsAutomationTesting = false;

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	// Only the bits under VerbosityMask name a level, so a value that carries further bits still
	// finds its name.
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
	case ELogVerbosity::NoLogging: return TEXT("NoLogging");
	case ELogVerbosity::Fatal: return TEXT("Fatal");
	case ELogVerbosity::Error: return TEXT("Error");
	case ELogVerbosity::Warning: return TEXT("Warning");
	case ELogVerbosity::Display: return TEXT("Display");
	case ELogVerbosity::Log: return TEXT("Log");
	case ELogVerbosity::Verbose: return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose: return TEXT("VeryVerbose");
	default: return TEXT("Unknown");
	}
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* InCategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(InDefaultVerbosity)
	, DefaultVerbosity(InDefaultVerbosity)
	, CompileTimeVerbosity(InCompileTimeVerbosity)
	, CategoryName(InCategoryName)
{
}

FLogCategoryBase::~FLogCategoryBase() = default;

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	const uint8 Requested = static_cast<uint8>(NewVerbosity & ELogVerbosity::VerbosityMask);
	// A higher number means more detail, so the smaller one wins: a category compiled up to
	// Warning stays at Warning when Log is requested.
	Verbosity = std::min<uint8>(Requested, static_cast<uint8>(CompileTimeVerbosity));
}

void FMsg::LogString(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Message, const char* File, int32 Line)
{
	GLog->Serialize(*Message, Verbosity, Category);
	if ((Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Fatal)
	{
		// The devices get the line first, because abort never returns. Stderr also shows the file
		// and line number, which Serialize is not given.
		std::fprintf(stderr, "Fatal error [%s:%d]: %s\n", File, static_cast<int>(Line), UE::String::ToUtf8(*Message).c_str());
		std::abort();
	}
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	// Never destroyed: objects may log while statics are torn down.
	static FOutputDeviceRedirector* Singleton = new FOutputDeviceRedirector();
	return Singleton;
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// Null and duplicates are ignored, so a device added twice still gets a line once and a single
	// removal is enough.
	if (OutputDevice && std::find(OutputDevices.begin(), OutputDevices.end(), OutputDevice) == OutputDevices.end())
	{
		OutputDevices.push_back(OutputDevice);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	OutputDevices.erase(std::remove(OutputDevices.begin(), OutputDevices.end(), OutputDevice), OutputDevices.end());
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* OutputDevice) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return std::find(OutputDevices.begin(), OutputDevices.end(), OutputDevice) != OutputDevices.end();
}

void FOutputDeviceRedirector::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	// A device may log from inside its own Serialize; the recursive mutex lets the same thread in
	// again instead of deadlocking.
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// The loop walks a copy, because a device that adds or removes devices while it is called
	// would otherwise invalidate the iterators.
	const std::vector<FOutputDevice*> Devices = OutputDevices;
	bool bAnyBuffered = false;
	for (FOutputDevice* Device : Devices)
	{
		if (Device->CanBeUsedOnMultipleThreads())
		{
			Device->Serialize(V, Verbosity, Category);
		}
		else
		{
			bAnyBuffered = true;
		}
	}
	if (bAnyBuffered)
	{
		// One entry serves all buffered devices, however many there are. The text is copied
		// because V belongs to the caller and may be gone by the time of the flush.
		QueuedLines.push_back(FQueuedLine{FString(V), Verbosity, Category});
	}
}

void FOutputDeviceRedirector::Flush()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const std::vector<FQueuedLine> Lines = std::move(QueuedLines);
	// Makes the queue definitely empty after the move. Lines that a device logs during the
	// delivery below land in this new queue and wait for the next flush.
	QueuedLines.clear();
	const std::vector<FOutputDevice*> Devices = OutputDevices;
	for (FOutputDevice* Device : Devices)
	{
		// The other devices already got these lines in Serialize and would see them twice.
		if (!Device->CanBeUsedOnMultipleThreads())
		{
			for (const FQueuedLine& Line : Lines)
			{
				Device->Serialize(*Line.Text, Line.Verbosity, Line.Category);
			}
		}
		Device->Flush();
	}
}
