/*
 * Hashes a static mesh asset by saving it into an archive that stores nothing and folds what it is
 * given into four running 64-bit lanes. FingerprintAsset chooses the fields and their order,
 * Serialize cuts each block into words for Mix, and GetHash joins the lanes at the end. Order
 * counts, so two fingerprints can be compared only when both come from the same sequence of
 * writes.
 */
#include "GltfAssetFingerprint.h"

#include <cstring>
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "MeshDescription.h"
#include "PhysicsEngine/BodySetup.h"
#include "Serialization/Archive.h"

namespace NorvakHeadless
{
	namespace
	{
		// A saving archive that keeps no bytes, only a running hash of them.
		class FFingerprintArchive : public FArchive
		{
		public:
			FFingerprintArchive()
			{
				ArIsSaving = true;
				ArIsTransacting = true;
			}

			virtual void Serialize(void* Data, int64 Length) override
			{
				const unsigned char* Bytes = static_cast<const unsigned char*>(Data);
				// The length goes in first, so that a short block and the same block with zeros
				// after it stay apart. A block of 45 bytes is mixed as its length, one round of 32
				// bytes, one word of 8 and a zero-padded tail of 5.
				Mix(0, uint64(Length));
				int64 Offset = 0;
				// Four words at a time into four lanes: a mesh is megabytes, and one running
				// hash waits on its own multiply for every word.
				for (; Offset + 32 <= Length; Offset += 32)
				{
					uint64 Words[NumLanes];
					std::memcpy(Words, Bytes + Offset, sizeof(Words));
					for (int32 Lane = 0; Lane < NumLanes; ++Lane)
					{
						Mix(Lane, Words[Lane]);
					}
				}
				for (; Offset + 8 <= Length; Offset += 8)
				{
					uint64 Word;
					std::memcpy(&Word, Bytes + Offset, 8);
					Mix(0, Word);
				}
				uint64 Tail = 0;
				std::memcpy(&Tail, Bytes + Offset, size_t(Length - Offset));
				Mix(0, Tail);
			}

			uint64 GetHash() const
			{
				uint64 Value = 0;
				for (int32 Lane = 0; Lane < NumLanes; ++Lane)
				{
					// The multiply between lanes makes their order count; XOR alone would give the
					// same value for two lanes exchanged.
					Value = (Value ^ Lanes[Lane]) * 0x9E3779B97F4A7C15ull;
				}
				Value ^= Value >> 31;
				Value *= 0xBF58476D1CE4E5B9ull;
				return Value ^ (Value >> 29);
			}

		private:
			static constexpr int32 NumLanes = 4;

			void Mix(int32 Lane, uint64 Word)
			{
				uint64& Hash = Lanes[Lane];
				Hash = (Hash ^ Word) * 0x100000001B3ull;
				// A multiply carries only towards higher bits, so the shift brings the high half
				// back down.
				Hash ^= Hash >> 32;
			}

			uint64 Lanes[NumLanes] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull, 0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full};
		};
	}

	uint64 FingerprintAsset(const UStaticMesh& Asset)
	{
		FFingerprintArchive Archive;
		int32 NumLods = Asset.GetNumSourceModels();
		Archive << NumLods;
		for (int32 Lod = 0; Lod < NumLods; ++Lod)
		{
			FMeshDescription* Description = Asset.GetMeshDescription(Lod);
			bool bHasDescription = Description != nullptr;
			Archive << bHasDescription;
			if (Description)
			{
				Description->Serialize(Archive);
			}
		}
		int32 NumSockets = Asset.Sockets.Num();
		Archive << NumSockets;
		for (UStaticMeshSocket* Socket : Asset.Sockets)
		{
			// A null socket still writes all four fields, with defaults, so the record layout does
			// not vary.
			FString Name = Socket ? Socket->SocketName.ToString() : FString();
			FVector Location = Socket ? Socket->RelativeLocation : FVector::ZeroVector;
			FRotator Rotation = Socket ? Socket->RelativeRotation : FRotator::ZeroRotator;
			FVector Scale = Socket ? Socket->RelativeScale : FVector::OneVector;
			Archive << Name << Location << Rotation << Scale;
		}
		const UBodySetup* BodySetup = Asset.GetBodySetup();
		bool bHasBodySetup = BodySetup != nullptr;
		Archive << bHasBodySetup;
		if (BodySetup)
		{
			// A saving archive only reads; the serialiser is not const.
			Archive << const_cast<UBodySetup*>(BodySetup)->AggGeom;
		}
		return Archive.GetHash();
	}
}
