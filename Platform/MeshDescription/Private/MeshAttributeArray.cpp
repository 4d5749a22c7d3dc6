/*
 * Holds a set of named attribute arrays of different value types behind one base class, and
 * copies, resizes and serialises them together. Names are found by a linear search in the order
 * the arrays were added. The type number that each array reports is written before its data, so
 * that loading can build the right typed array first and then let it read itself. Loading replaces
 * the whole set, which is how attributes that the reader never registered come back.
 */
#include "MeshAttributeArray.h"

namespace
{
	template<typename T>
	std::unique_ptr<FMeshAttributeArraySetBase> MakeArray()
	{
		// Starts with no elements and no channels: the array is a shell of the right type for
		// Serialize to fill.
		return std::make_unique<TMeshAttributeArraySet<T>>(0, T(), EMeshAttributeFlags::None, 0);
	}

	// The array that reads back an attribute written with the given type number.
	std::unique_ptr<FMeshAttributeArraySetBase> MakeArrayForTypeId(uint32 TypeId)
	{
		using namespace UE::MeshDescription::Private;
		switch (TypeId)
		{
		case TAttributeTypeId<float>::Value: return MakeArray<float>();
		case TAttributeTypeId<int32>::Value: return MakeArray<int32>();
		case TAttributeTypeId<bool>::Value: return MakeArray<bool>();
		case TAttributeTypeId<FName>::Value: return MakeArray<FName>();
		case TAttributeTypeId<FVector2f>::Value: return MakeArray<FVector2f>();
		case TAttributeTypeId<FVector3f>::Value: return MakeArray<FVector3f>();
		case TAttributeTypeId<FVector4f>::Value: return MakeArray<FVector4f>();
		case TAttributeTypeId<FVertexID>::Value: return MakeArray<FVertexID>();
		case TAttributeTypeId<FVertexInstanceID>::Value: return MakeArray<FVertexInstanceID>();
		case TAttributeTypeId<FEdgeID>::Value: return MakeArray<FEdgeID>();
		case TAttributeTypeId<FTriangleID>::Value: return MakeArray<FTriangleID>();
		case TAttributeTypeId<FPolygonID>::Value: return MakeArray<FPolygonID>();
		case TAttributeTypeId<FPolygonGroupID>::Value: return MakeArray<FPolygonGroupID>();
		case TAttributeTypeId<double>::Value: return MakeArray<double>();
		case TAttributeTypeId<FVector3d>::Value: return MakeArray<FVector3d>();
		// A null result tells Serialize that the type number is unknown. A new attribute type
		// needs a case here, or data that holds it will not load.
		default: return nullptr;
		}
	}
}

FAttributesSetBase::FAttributesSetBase(const FAttributesSetBase& Other)
	: NumElements(Other.NumElements)
{
	Attributes.reserve(Other.Attributes.size());
	for (const auto& Pair : Other.Attributes)
	{
		// Clone makes a separate array of the same type, so the two sets share no values.
		Attributes.emplace_back(Pair.first, Pair.second->Clone());
	}
}

FAttributesSetBase& FAttributesSetBase::operator=(const FAttributesSetBase& Other)
{
	if (this != &Other)
	{
		// Everything is cloned into a local before the old arrays are let go. The rvalue below
		// selects the move assignment; taking Other there instead would make this function call
		// itself.
		FAttributesSetBase Copy(Other);
		*this = std::move(Copy);
	}
	return *this;
}

FMeshAttributeArraySetBase* FAttributesSetBase::Find(const FName AttributeName) const
{
	for (const auto& Pair : Attributes)
	{
		if (Pair.first == AttributeName)
		{
			return Pair.second.get();
		}
	}
	return nullptr;
}

void FAttributesSetBase::Add(const FName AttributeName, std::unique_ptr<FMeshAttributeArraySetBase> Array)
{
	// Does not look for an existing entry. Find stops at the first match, so a second array under
	// the same name would stay hidden behind the first.
	Attributes.emplace_back(AttributeName, std::move(Array));
}

void FAttributesSetBase::UnregisterAttribute(const FName AttributeName)
{
	for (auto It = Attributes.begin(); It != Attributes.end(); ++It)
	{
		if (It->first == AttributeName)
		{
			Attributes.erase(It);
			// Erasing invalidates the iterator, so the loop must end here.
			return;
		}
	}
}

void FAttributesSetBase::GetAttributeNames(TArray<FName>& OutAttributeNames) const
{
	OutAttributeNames.Reset();
	for (const auto& Pair : Attributes)
	{
		OutAttributeNames.Add(Pair.first);
	}
}

int32 FAttributesSetBase::GetNumChannels(const FName AttributeName) const
{
	const FMeshAttributeArraySetBase* Array = Find(AttributeName);
	// Zero channels stands for an attribute that is not there.
	return Array ? Array->GetNumChannels() : 0;
}

void FAttributesSetBase::SetNumChannels(const FName AttributeName, const int32 NumChannels)
{
	if (FMeshAttributeArraySetBase* Array = Find(AttributeName))
	{
		Array->SetNumChannels(NumChannels);
	}
}

void FAttributesSetBase::SetNumElements(const int32 InNum)
{
	// Remembered in the set as well as in the arrays, since a set without attributes still has a
	// size.
	NumElements = InNum;
	for (auto& Pair : Attributes)
	{
		Pair.second->SetNumElements(InNum);
	}
}

void FAttributesSetBase::Reserve(const int32 InNum)
{
	for (auto& Pair : Attributes)
	{
		Pair.second->ReserveElements(InNum);
	}
}

void FAttributesSetBase::Serialize(FArchive& Ar)
{
	int32 NumAttributes = GetNumAttributes();
	Ar << NumElements << NumAttributes;
	if (Ar.IsLoading())
	{
		Attributes.clear();
		if (NumAttributes < 0)
		{
			Ar.SetError();
			return;
		}
		for (int32 Index = 0; Index < NumAttributes && !Ar.IsError(); ++Index)
		{
			FName Name;
			uint32 TypeId = 0;
			Ar << Name << TypeId;
			std::unique_ptr<FMeshAttributeArraySetBase> Array = MakeArrayForTypeId(TypeId);
			if (!Array)
			{
				// Without a known type the length of the data that follows is unknown too, so the
				// rest cannot be skipped and reading stops.
				Ar.SetError();
				return;
			}
			Array->Serialize(Ar);
			Attributes.emplace_back(Name, std::move(Array));
		}
	}
	else
	{
		for (auto& Pair : Attributes)
		{
			FName Name = Pair.first;
			uint32 TypeId = Pair.second->GetTypeId();
			// Name and type number go out in the order in which the loading branch reads them.
			Ar << Name << TypeId;
			Pair.second->Serialize(Ar);
		}
	}
}
