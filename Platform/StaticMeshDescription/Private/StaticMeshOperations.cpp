#include "StaticMeshOperations.h"
#include "StaticMeshAttributes.h"
#include "Async/WorkerPool.h"

#include <cmath>
#include <cstdlib>

namespace
{
	// Below this many elements per thread, waking one costs more than it saves.
	constexpr int32 MinElementsPerWorker = 1 << 14;

	// NORVAK_APPLY_TRANSFORM_THREADS caps the threads (1 = single-threaded), for measurements.
	int32 GetMaxWorkers()
	{
		// Read once: a level bakes thousands of small meshes.
		static const int32 MaxWorkers = []()
		{
			int32 Workers = UE::StandIn::GetNumWorkerThreads();
			if (const char* Env = std::getenv("NORVAK_APPLY_TRANSFORM_THREADS"))
			{
				const int32 Requested = std::atoi(Env);
				if (Requested > 0)
				{
					Workers = FMath::Min(Workers, Requested);
				}
			}
			return Workers;
		}();
		return MaxWorkers;
	}

	// Runs Body over [0, Num) in contiguous chunks. Every element is computed by the same code
	// whatever the chunking, so the result is bit-identical to a single-threaded run.
	template<typename BodyType>
	void ParallelForRanges(int32 Num, const BodyType& Body)
	{
		const int32 NumChunks = FMath::Clamp(Num / MinElementsPerWorker, 1, GetMaxWorkers());
		if (NumChunks <= 1)
		{
			Body(0, Num);
			return;
		}
		const int32 ChunkSize = (Num + NumChunks - 1) / NumChunks;
		UE::StandIn::ParallelFor(NumChunks, [&Body, ChunkSize, Num](int32 Chunk)
		{
			const int32 Begin = FMath::Min(Chunk * ChunkSize, Num);
			Body(Begin, FMath::Min(Begin + ChunkSize, Num));
		});
	}

	struct FMatrix3
	{
		double M[3][3];
	};

	FMatrix3 UpperPart(const FMatrix& Matrix)
	{
		FMatrix3 Result;
		for (int32 Row = 0; Row < 3; ++Row)
		{
			for (int32 Col = 0; Col < 3; ++Col)
			{
				Result.M[Row][Col] = Matrix.M[Row][Col];
			}
		}
		return Result;
	}

	// Row vector times matrix.
	inline void Multiply(const FMatrix3& A, double X, double Y, double Z, double& OutX, double& OutY, double& OutZ)
	{
		OutX = X * A.M[0][0] + Y * A.M[1][0] + Z * A.M[2][0];
		OutY = X * A.M[0][1] + Y * A.M[1][1] + Z * A.M[2][1];
		OutZ = X * A.M[0][2] + Y * A.M[1][2] + Z * A.M[2][2];
	}

	// Leaves vectors too short to have a direction at zero, as GetSafeNormal does.
	inline void Normalize(double& X, double& Y, double& Z)
	{
		const double SquareSum = X * X + Y * Y + Z * Z;
		const double Scale = SquareSum >= UE_SMALL_NUMBER ? 1.0 / std::sqrt(SquareSum) : 0.0;
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
	}
}

void FStaticMeshOperations::ApplyTransform(FMeshDescription& MeshDescription, const FTransform& Transform, bool bApplyCorrectNormalTransform)
{
	ApplyTransform(MeshDescription, Transform.ToMatrixWithScale(), bApplyCorrectNormalTransform);
}

void FStaticMeshOperations::ApplyTransform(FMeshDescription& MeshDescription, const FMatrix& Transform, bool bApplyCorrectNormalTransform)
{
	const FMatrix3 PositionMatrix = UpperPart(Transform);
	const double Tx = Transform.M[3][0];
	const double Ty = Transform.M[3][1];
	const double Tz = Transform.M[3][2];
	const double Determinant = Transform.RotDeterminant();
	const bool bMirror = Determinant < 0.0;

	// The cofactor matrix is the inverse transpose times the determinant; its sign is put back
	// so mirrored normals do not flip, and the length goes with the normalisation.
	FMatrix3 NormalMatrix;
	FMatrix3 TangentMatrix;
	if (bApplyCorrectNormalTransform)
	{
		NormalMatrix = UpperPart(Transform.TransposeAdjoint() * (bMirror ? -1.0 : 1.0));
		TangentMatrix = PositionMatrix;
	}
	else
	{
		NormalMatrix = UpperPart(Transform.GetMatrixWithoutScale());
		TangentMatrix = NormalMatrix;
	}

	TVertexAttributesRef<FVector3f> PositionsRef = MeshDescription.GetVertexPositions();
	FVector3f* Positions = PositionsRef.GetRawArray().GetData();
	ParallelForRanges(MeshDescription.Vertices().GetArraySize(), [&](int32 Begin, int32 End)
	{
		const FMatrix3 P3 = PositionMatrix;
		for (int32 Index = Begin; Index < End; ++Index)
		{
			FVector3f& P = Positions[Index];
			double X, Y, Z;
			Multiply(P3, P.X, P.Y, P.Z, X, Y, Z);
			P = FVector3f(static_cast<float>(X + Tx), static_cast<float>(Y + Ty), static_cast<float>(Z + Tz));
		}
	});

	FStaticMeshAttributes Attributes(MeshDescription);
	TVertexInstanceAttributesRef<FVector3f> NormalsRef = Attributes.GetVertexInstanceNormals();
	TVertexInstanceAttributesRef<FVector3f> TangentsRef = Attributes.GetVertexInstanceTangents();
	TVertexInstanceAttributesRef<float> SignsRef = Attributes.GetVertexInstanceBinormalSigns();
	FVector3f* Normals = NormalsRef.IsValid() ? NormalsRef.GetRawArray().GetData() : nullptr;
	FVector3f* Tangents = TangentsRef.IsValid() ? TangentsRef.GetRawArray().GetData() : nullptr;
	float* Signs = SignsRef.IsValid() ? SignsRef.GetRawArray().GetData() : nullptr;

	// One pass per corner. The common case (normals, tangents and signs all present) runs
	// without per-corner tests; the matrices are copied in so they stay in registers.
	ParallelForRanges(MeshDescription.VertexInstances().GetArraySize(), [&](int32 Begin, int32 End)
	{
		const FMatrix3 N3 = NormalMatrix;
		const FMatrix3 T3 = TangentMatrix;
		if (Normals && Tangents)
		{
			for (int32 Index = Begin; Index < End; ++Index)
			{
				FVector3f& N = Normals[Index];
				FVector3f& T = Tangents[Index];
				double Nx, Ny, Nz;
				Multiply(N3, N.X, N.Y, N.Z, Nx, Ny, Nz);
				Normalize(Nx, Ny, Nz);
				double X, Y, Z;
				Multiply(T3, T.X, T.Y, T.Z, X, Y, Z);
				// Gram-Schmidt against the new normal; a zero normal leaves the tangent as is.
				const double Along = X * Nx + Y * Ny + Z * Nz;
				X -= Along * Nx;
				Y -= Along * Ny;
				Z -= Along * Nz;
				Normalize(X, Y, Z);
				N = FVector3f(static_cast<float>(Nx), static_cast<float>(Ny), static_cast<float>(Nz));
				T = FVector3f(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z));
			}
		}
		else
		{
			for (int32 Index = Begin; Index < End; ++Index)
			{
				double Nx = 0.0, Ny = 0.0, Nz = 0.0;
				if (Normals)
				{
					FVector3f& N = Normals[Index];
					Multiply(N3, N.X, N.Y, N.Z, Nx, Ny, Nz);
					Normalize(Nx, Ny, Nz);
					N = FVector3f(static_cast<float>(Nx), static_cast<float>(Ny), static_cast<float>(Nz));
				}
				if (Tangents)
				{
					FVector3f& T = Tangents[Index];
					double X, Y, Z;
					Multiply(T3, T.X, T.Y, T.Z, X, Y, Z);
					const double Along = X * Nx + Y * Ny + Z * Nz;
					X -= Along * Nx;
					Y -= Along * Ny;
					Z -= Along * Nz;
					Normalize(X, Y, Z);
					T = FVector3f(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z));
				}
			}
		}
		if (Signs && bMirror)
		{
			for (int32 Index = Begin; Index < End; ++Index)
			{
				Signs[Index] = -Signs[Index];
			}
		}
	});

	if (bMirror)
	{
		MeshDescription.ReverseAllPolygonFacing();
	}
}
