#pragma once

#include <mutex>
#include <vector>
#include "Misc/OutputDevice.h"

// Fans every line out to the attached output devices.
class FOutputDeviceRedirector : public FOutputDevice
{
public:
	CORE_API static FOutputDeviceRedirector* Get();

	CORE_API void AddOutputDevice(FOutputDevice* OutputDevice);
	CORE_API void RemoveOutputDevice(FOutputDevice* OutputDevice);
	CORE_API bool IsRedirectingTo(FOutputDevice* OutputDevice) const;
	CORE_API virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	using FOutputDevice::Serialize;

private:
	mutable std::recursive_mutex Mutex;
	std::vector<FOutputDevice*> OutputDevices;
};
