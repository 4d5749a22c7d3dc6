#pragma once

#include <mutex>
#include <vector>
#include "Containers/UnrealString.h"
#include "Misc/OutputDevice.h"

// Fans every line out to the attached output devices. As in the editor, where a log thread serves
// the devices that cannot be used on several threads, those receive a line only later: here at
// the next Flush.
class FOutputDeviceRedirector : public FOutputDevice
{
public:
	CORE_API static FOutputDeviceRedirector* Get();

	CORE_API void AddOutputDevice(FOutputDevice* OutputDevice);
	CORE_API void RemoveOutputDevice(FOutputDevice* OutputDevice);
	CORE_API bool IsRedirectingTo(FOutputDevice* OutputDevice) const;
	CORE_API virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	using FOutputDevice::Serialize;
	// Hands the queued lines to the devices that wait for them, then flushes every device.
	CORE_API virtual void Flush() override;

private:
	struct FQueuedLine
	{
		FString Text;
		ELogVerbosity::Type Verbosity;
		FName Category;
	};

	mutable std::recursive_mutex Mutex;
	std::vector<FOutputDevice*> OutputDevices;
	std::vector<FQueuedLine> QueuedLines;
};
