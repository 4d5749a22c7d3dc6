#pragma once

#include <cstring>
#include <type_traits>
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

class UObject;

// Reads or writes an object's state. The transaction buffer and object duplication use it:
// every class serialises its own fields after its parent's.
class FArchive
{
public:
	FArchive() = default;
	FArchive(const FArchive&) = default;
	FArchive& operator=(const FArchive&) = default;
	virtual ~FArchive() = default;

	virtual void Serialize(void* V, int64 Length) = 0;
	// Object references are kept as they are; a duplication remaps references to sub-objects.
	virtual FArchive& operator<<(UObject*& Value)
	{
		Serialize(&Value, sizeof(Value));
		return *this;
	}
	virtual FArchive& operator<<(FName& Value);
	virtual int64 Tell() { return 0; }

	bool IsLoading() const { return ArIsLoading; }
	bool IsSaving() const { return ArIsSaving; }
	bool IsTransacting() const { return ArIsTransacting; }
	bool IsDuplicating() const { return ArIsDuplicating; }
	bool IsError() const { return ArIsError; }
	void SetIsLoading(bool bValue) { ArIsLoading = bValue; }
	void SetIsSaving(bool bValue) { ArIsSaving = bValue; }
	void SetIsTransacting(bool bValue) { ArIsTransacting = bValue; }
	void SetIsDuplicating(bool bValue) { ArIsDuplicating = bValue; }
	void SetError() { ArIsError = true; }

	FArchive& operator<<(bool& Value)
	{
		uint8 Byte = Value ? 1 : 0;
		Serialize(&Byte, 1);
		Value = Byte != 0;
		return *this;
	}
	FArchive& operator<<(FString& Value);

	template<typename T>
	std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, FArchive&> operator<<(T& Value)
	{
		Serialize(&Value, sizeof(T));
		return *this;
	}

protected:
	bool ArIsLoading = false;
	bool ArIsSaving = false;
	bool ArIsTransacting = false;
	bool ArIsDuplicating = false;
	bool ArIsError = false;
};

// Whether values of a type may be written as their bytes. Object pointers are not: a duplication
// has to see each one to point copies at copies.
template<typename T>
struct TCanBulkSerialize
{
	static constexpr bool Value = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !std::is_same_v<T, bool>;
};

template<typename T, typename Allocator>
FArchive& operator<<(FArchive& Ar, TArray<T, Allocator>& Array)
{
	int32 Num = Array.Num();
	Ar << Num;
	if (Ar.IsLoading())
	{
		if (Num < 0)
		{
			Ar.SetError();
			Num = 0;
		}
		Array.SetNum(Num);
	}
	if constexpr (TCanBulkSerialize<T>::Value)
	{
		if (Num > 0)
		{
			Ar.Serialize(Array.GetData(), static_cast<int64>(Num) * static_cast<int64>(sizeof(T)));
		}
	}
	else
	{
		for (T& Element : Array)
		{
			Ar << Element;
		}
	}
	return Ar;
}

// Plain structs of numbers (math types, element IDs, GUIDs) are written as their bytes.
template<typename T>
	requires(std::is_class_v<T> && std::is_standard_layout_v<T> && TCanBulkSerialize<T>::Value)
FArchive& operator<<(FArchive& Ar, T& Value)
{
	Ar.Serialize(&Value, sizeof(T));
	return Ar;
}
