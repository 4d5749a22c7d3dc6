// The mesh bake on a mesh of about a million vertices, against two floors in the same binary:
// the same arithmetic over plain arrays, and a plain copy of the same bytes. Also reports the
// heap peak of one bake with and without an open transaction.
//
//   build/default/bin/NorvakBakeBenchmark [--benchmark_filter=...]
//
// BM_Bake/1 caps ApplyTransform at one thread (the single-core comparison); BM_Bake/0 lets it
// use every core.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "CoreMinimal.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMesh.h"
#include "MeshDescription.h"
#include "NorvakTransformOp.h"
#include "Serialization/MemoryWriter.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"

// ---------------------------------------------------------------------------------------------
// Heap accounting: every allocation of the process goes through these, so the peak of live
// bytes during one bake can be read exactly.

namespace
{
	// Both counters hold malloc_usable_size rather than the requested size, so Release can
	// subtract what CountAllocation added without storing a size beside each block. Memory taken
	// straight from malloc, bypassing operator new, is not counted.
	std::atomic<int64_t> LiveBytes{ 0 };
	std::atomic<int64_t> PeakBytes{ 0 };

	void CountAllocation(void* Pointer)
	{
		// fetch_add returns the value from before the addition, so the size is added once more to
		// get the live total that includes this block.
		const int64_t Live = LiveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(Pointer))) + static_cast<int64_t>(malloc_usable_size(Pointer));
		int64_t Peak = PeakBytes.load();
		// Raises the peak without a lock. A failed exchange reloads Peak with the current value,
		// so the loop ends either when this thread stores its total or when another thread has
		// already stored one at least as high.
		while (Live > Peak && !PeakBytes.compare_exchange_weak(Peak, Live))
		{
		}
	}

	void* Allocate(size_t Size, size_t Alignment)
	{
		// An Alignment of 0, as plain new passes, takes the malloc branch. aligned_alloc wants a
		// size that is a multiple of the alignment, so 100 bytes at 64 become 163 / 64 * 64 = 128.
		// A zero size asks malloc for one byte, because malloc(0) may return null and that would
		// be thrown as a failed allocation.
		void* Pointer = Alignment > alignof(std::max_align_t) ? std::aligned_alloc(Alignment, (Size + Alignment - 1) / Alignment * Alignment) : std::malloc(Size ? Size : 1);
		if (!Pointer)
		{
			throw std::bad_alloc();
		}
		CountAllocation(Pointer);
		return Pointer;
	}

	void Release(void* Pointer)
	{
		if (Pointer)
		{
			// The size has to be read before the free, while the block still belongs to the
			// caller.
			LiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(Pointer)));
			std::free(Pointer);
		}
	}
}

// The replacements must stay a complete set: a block obtained from one allocator and released by
// another would corrupt the count or the heap. free accepts blocks from both malloc and
// aligned_alloc, so the sized and aligned deletes can ignore their extra arguments.
void* operator new(size_t Size) { return Allocate(Size, 0); }
void* operator new[](size_t Size) { return Allocate(Size, 0); }
void* operator new(size_t Size, std::align_val_t Alignment) { return Allocate(Size, static_cast<size_t>(Alignment)); }
void* operator new[](size_t Size, std::align_val_t Alignment) { return Allocate(Size, static_cast<size_t>(Alignment)); }
void operator delete(void* Pointer) noexcept { Release(Pointer); }
void operator delete[](void* Pointer) noexcept { Release(Pointer); }
void operator delete(void* Pointer, size_t) noexcept { Release(Pointer); }
void operator delete[](void* Pointer, size_t) noexcept { Release(Pointer); }
void operator delete(void* Pointer, std::align_val_t) noexcept { Release(Pointer); }
void operator delete[](void* Pointer, std::align_val_t) noexcept { Release(Pointer); }
void operator delete(void* Pointer, size_t, std::align_val_t) noexcept { Release(Pointer); }
void operator delete[](void* Pointer, size_t, std::align_val_t) noexcept { Release(Pointer); }

namespace
{
	constexpr int32 GridSize = 1000;
	constexpr int32 NumVertices = GridSize * GridSize;

	// A rotation with a non-uniform scale; its determinant is positive, like most bakes.
	FTransform BakeTransform()
	{
		// The scales multiply to 1.5 * 0.75 * 2 = 2.25, the determinant of the 3x3 part, so the
		// mirrored branch in BM_PlainArrayMath is not taken with this transform.
		return FTransform(FRotator(10, 30, 5), FVector(10, 20, 30), FVector(1.5, 0.75, 2));
	}

	FNorvakTransformOptions BakeOptions()
	{
		FNorvakTransformOptions Options;
		Options.bRebuildMesh = false;
		Options.bBakeSimpleCollision = true;
		Options.bBakeSockets = true;
		return Options;
	}

	// A rolling height field: one vertex instance per vertex, normals, tangents, binormal
	// signs and two UV channels, two triangles per grid cell.
	struct FBenchMesh
	{
		UStaticMesh* Mesh = nullptr;
		std::vector<FVector3f> Positions;
		std::vector<FVector3f> Normals;
		std::vector<FVector3f> Tangents;
		std::vector<float> Signs;

		FBenchMesh()
		{
			UPackage* Package = CreatePackage(TEXT("/Game/Bench/SM_Grid"));
			// RF_Transactional lets an open transaction record the mesh, which the second memory
			// report depends on. RF_Standalone keeps the object through garbage collection, which
			// cannot see the plain pointer held here.
			Mesh = NewObject<UStaticMesh>(Package, TEXT("SM_Grid"), RF_Public | RF_Standalone | RF_Transactional);
			Mesh->AddSourceModel();
			FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
			FStaticMeshAttributes Attributes(Description);
			// The channel count has to be set before the loop writes to UV channel 1.
			Attributes.GetVertexInstanceUVs().SetNumChannels(2);
			Description.ReserveNewVertices(NumVertices);
			Description.ReserveNewVertexInstances(NumVertices);
			Description.ReserveNewTriangles(2 * (GridSize - 1) * (GridSize - 1));
			Description.ReserveNewPolygons(2 * (GridSize - 1) * (GridSize - 1));
			// With n = 999 cells a side there are 2 * n * (n + 1) edges along the grid lines and n
			// * n diagonals, which is 3 * n * n + 2 * n = 2,996,001.
			Description.ReserveNewEdges(3 * (GridSize - 1) * (GridSize - 1) + 2 * (GridSize - 1));
			for (int32 Y = 0; Y < GridSize; ++Y)
			{
				for (int32 X = 0; X < GridSize; ++X)
				{
					const float Height = 10.f * std::sin(X * 0.05f) * std::cos(Y * 0.05f);
					const FVertexID Vertex = Description.CreateVertex();
					Attributes.GetVertexPositions()[Vertex] = FVector3f(static_cast<float>(X), static_cast<float>(Y), Height);
					const FVertexInstanceID Instance = Description.CreateVertexInstance(Vertex);
					// The unnormalised normal is (-dH/dX, -dH/dY, 1). The factor 0.5 is the
					// amplitude 10 times the frequency 0.05, and Y comes out positive because the
					// derivative of the cosine is negative.
					const FVector3f Normal = FVector3f(-0.5f * std::cos(X * 0.05f) * std::cos(Y * 0.05f), 0.5f * std::sin(X * 0.05f) * std::sin(Y * 0.05f), 1.f).GetSafeNormal();
					Attributes.GetVertexInstanceNormals()[Instance] = Normal;
					// The X axis with its part along the normal removed. The normal is never
					// parallel to X, since its Z is always above zero, so there is always a length
					// to normalise.
					Attributes.GetVertexInstanceTangents()[Instance] = (FVector3f(1, 0, 0) - Normal * Normal.X).GetSafeNormal();
					Attributes.GetVertexInstanceBinormalSigns()[Instance] = 1.f;
					Attributes.GetVertexInstanceUVs().Set(Instance, 0, FVector2f(X / float(GridSize), Y / float(GridSize)));
					Attributes.GetVertexInstanceUVs().Set(Instance, 1, FVector2f(float(X), float(Y)));
				}
			}
			const FPolygonGroupID Group = Description.CreatePolygonGroup();
			TArray<FVertexInstanceID> Corners;
			Corners.SetNum(3);
			for (int32 Y = 0; Y + 1 < GridSize; ++Y)
			{
				for (int32 X = 0; X + 1 < GridSize; ++X)
				{
					// Vertex instances were created row by row in a new description, so an
					// instance's ID equals its grid index. At X = 2, Y = 1, A is 1002 and the cell
					// becomes (1002, 1003, 2002) and (1003, 2003, 2002): the same winding, sharing
					// the diagonal from 1003 to 2002.
					const int32 A = Y * GridSize + X;
					Corners[0] = A;
					Corners[1] = A + 1;
					Corners[2] = A + GridSize;
					Description.CreateTriangle(Group, Corners);
					Corners[0] = A + 1;
					Corners[1] = A + GridSize + 1;
					Corners[2] = A + GridSize;
					Description.CreateTriangle(Group, Corners);
				}
			}
			Mesh->CommitMeshDescription(0);

			const TArrayView<FVector3f> P = Attributes.GetVertexPositions().GetRawArray();
			const TArrayView<FVector3f> N = Attributes.GetVertexInstanceNormals().GetRawArray();
			const TArrayView<FVector3f> T = Attributes.GetVertexInstanceTangents().GetRawArray();
			const TArrayView<float> S = Attributes.GetVertexInstanceBinormalSigns().GetRawArray();
			// These copies are the untouched source for Restore and for both floors. Nothing was
			// deleted from the description, so the raw arrays have no gaps and hold NumVertices
			// elements each.
			Positions.assign(P.begin(), P.end());
			Normals.assign(N.begin(), N.end());
			Tangents.assign(T.begin(), T.end());
			Signs.assign(S.begin(), S.end());
		}

		// Puts the original geometry back, so every bake starts from the same numbers.
		void Restore()
		{
			// The copies below check no sizes, so they rely on the bake leaving the number of
			// vertices and instances as it was. Only these four arrays are put back, not UVs,
			// triangles, collision or sockets; the constructor adds none of the last two.
			FStaticMeshAttributes Attributes(*Mesh->GetMeshDescription(0));
			std::memcpy(Attributes.GetVertexPositions().GetRawArray().GetData(), Positions.data(), Positions.size() * sizeof(FVector3f));
			std::memcpy(Attributes.GetVertexInstanceNormals().GetRawArray().GetData(), Normals.data(), Normals.size() * sizeof(FVector3f));
			std::memcpy(Attributes.GetVertexInstanceTangents().GetRawArray().GetData(), Tangents.data(), Tangents.size() * sizeof(FVector3f));
			std::memcpy(Attributes.GetVertexInstanceBinormalSigns().GetRawArray().GetData(), Signs.data(), Signs.size() * sizeof(float));
		}

		// What an undo snapshot of this geometry has to hold.
		int64_t SerializedGeometryBytes() const
		{
			TArray<uint8> Bytes;
			FMemoryWriter Writer(Bytes);
			Mesh->GetMeshDescription(0)->Serialize(Writer);
			return Bytes.Num();
		}
	};

	FBenchMesh& GetBenchMesh()
	{
		// Built on the first call and deliberately never deleted, so all benchmarks share one mesh
		// and no destructor runs for it at exit.
		static FBenchMesh* BenchMesh = new FBenchMesh();
		return *BenchMesh;
	}

	void SetWorkerCap(int64_t Cap)
	{
		// The cap is an environment variable and so applies to the whole process. A cap of zero or
		// less removes it, which means no limit.
		if (Cap > 0)
		{
			setenv("NORVAK_APPLY_TRANSFORM_THREADS", std::to_string(Cap).c_str(), 1);
		}
		else
		{
			unsetenv("NORVAK_APPLY_TRANSFORM_THREADS");
		}
	}

	void BM_Bake(benchmark::State& State)
	{
		FBenchMesh& BenchMesh = GetBenchMesh();
		SetWorkerCap(State.range(0));
		const FTransform Transform = BakeTransform();
		for (auto _ : State)
		{
			// Restoring copies about 40 MB, so it is kept out of the measured time. Without it
			// each bake would transform the result of the previous one.
			State.PauseTiming();
			BenchMesh.Restore();
			State.ResumeTiming();
			FNorvakTransformStats Stats;
			const bool bBaked = FNorvakTransformOp::BakeIntoMesh(BenchMesh.Mesh, Transform, BakeOptions(), Stats);
			benchmark::DoNotOptimize(bBaked);
		}
		// Removes the cap so that it does not leak into whatever runs next.
		SetWorkerCap(0);
		State.SetItemsProcessed(State.iterations() * NumVertices);
	}

	// The same arithmetic as the bake's geometry pass, written directly over plain arrays:
	// positions by the matrix, normals by the cofactor matrix, tangents by the matrix and
	// re-orthogonalised, all in double and normalised.
	void BM_PlainArrayMath(benchmark::State& State)
	{
		const FBenchMesh& BenchMesh = GetBenchMesh();
		// Allocated once outside the loop, so the timed part contains arithmetic only and no heap
		// work.
		std::vector<float> Positions(NumVertices * 3);
		std::vector<float> Normals(NumVertices * 3);
		std::vector<float> Tangents(NumVertices * 3);
		std::vector<float> Signs(NumVertices);
		const FMatrix M = BakeTransform().ToMatrixWithScale();
		// The cofactor matrix is the inverse transpose times the determinant, so it keeps normals
		// perpendicular under non-uniform scale without a division. For the scale (1.5, 0.75, 2)
		// alone its diagonal would be (1.5, 3, 1.125). The extra length disappears when the
		// normals are normalised.
		double C[3][3];
		C[0][0] = M.M[1][1] * M.M[2][2] - M.M[1][2] * M.M[2][1];
		C[0][1] = M.M[1][2] * M.M[2][0] - M.M[1][0] * M.M[2][2];
		C[0][2] = M.M[1][0] * M.M[2][1] - M.M[1][1] * M.M[2][0];
		C[1][0] = M.M[2][1] * M.M[0][2] - M.M[2][2] * M.M[0][1];
		C[1][1] = M.M[2][2] * M.M[0][0] - M.M[2][0] * M.M[0][2];
		C[1][2] = M.M[2][0] * M.M[0][1] - M.M[2][1] * M.M[0][0];
		C[2][0] = M.M[0][1] * M.M[1][2] - M.M[0][2] * M.M[1][1];
		C[2][1] = M.M[0][2] * M.M[1][0] - M.M[0][0] * M.M[1][2];
		C[2][2] = M.M[0][0] * M.M[1][1] - M.M[0][1] * M.M[1][0];
		const bool bMirror = M.RotDeterminant() < 0.0;

		for (auto _ : State)
		{
			State.PauseTiming();
			std::memcpy(Positions.data(), BenchMesh.Positions.data(), Positions.size() * sizeof(float));
			std::memcpy(Normals.data(), BenchMesh.Normals.data(), Normals.size() * sizeof(float));
			std::memcpy(Tangents.data(), BenchMesh.Tangents.data(), Tangents.size() * sizeof(float));
			std::memcpy(Signs.data(), BenchMesh.Signs.data(), Signs.size() * sizeof(float));
			State.ResumeTiming();

			float* P = Positions.data();
			for (int32 Index = 0; Index < NumVertices; ++Index, P += 3)
			{
				// The results overwrite their inputs, so all three coordinates are read before the
				// first write. Vectors are rows multiplied from the left, which puts the
				// translation in row 3.
				const double X = P[0], Y = P[1], Z = P[2];
				P[0] = static_cast<float>(X * M.M[0][0] + Y * M.M[1][0] + Z * M.M[2][0] + M.M[3][0]);
				P[1] = static_cast<float>(X * M.M[0][1] + Y * M.M[1][1] + Z * M.M[2][1] + M.M[3][1]);
				P[2] = static_cast<float>(X * M.M[0][2] + Y * M.M[1][2] + Z * M.M[2][2] + M.M[3][2]);
			}
			float* N = Normals.data();
			float* T = Tangents.data();
			for (int32 Index = 0; Index < NumVertices; ++Index, N += 3, T += 3)
			{
				double Nx = N[0] * C[0][0] + N[1] * C[1][0] + N[2] * C[2][0];
				double Ny = N[0] * C[0][1] + N[1] * C[1][1] + N[2] * C[2][1];
				double Nz = N[0] * C[0][2] + N[1] * C[1][2] + N[2] * C[2][2];
				// Needs a normal of non-zero length. The grid's normals qualify, and an invertible
				// transform keeps them so.
				const double NormalScale = 1.0 / std::sqrt(Nx * Nx + Ny * Ny + Nz * Nz);
				Nx *= NormalScale;
				Ny *= NormalScale;
				Nz *= NormalScale;
				double Tx = T[0] * M.M[0][0] + T[1] * M.M[1][0] + T[2] * M.M[2][0];
				double Ty = T[0] * M.M[0][1] + T[1] * M.M[1][1] + T[2] * M.M[2][1];
				double Tz = T[0] * M.M[0][2] + T[1] * M.M[1][2] + T[2] * M.M[2][2];
				// Along is the tangent's length in the direction of the normal, which holds only
				// because the normal already has unit length. The tangent is normalised once,
				// after the subtraction, since that changes its length.
				const double Along = Tx * Nx + Ty * Ny + Tz * Nz;
				Tx -= Along * Nx;
				Ty -= Along * Ny;
				Tz -= Along * Nz;
				const double TangentScale = 1.0 / std::sqrt(Tx * Tx + Ty * Ty + Tz * Tz);
				N[0] = static_cast<float>(Nx);
				N[1] = static_cast<float>(Ny);
				N[2] = static_cast<float>(Nz);
				T[0] = static_cast<float>(Tx * TangentScale);
				T[1] = static_cast<float>(Ty * TangentScale);
				T[2] = static_cast<float>(Tz * TangentScale);
				// A mirroring transform reverses the handedness of the tangent basis, which the
				// sign records.
				if (bMirror)
				{
					Signs[Index] = -Signs[Index];
				}
			}
			benchmark::DoNotOptimize(Positions.data());
			benchmark::DoNotOptimize(Normals.data());
			benchmark::DoNotOptimize(Tangents.data());
			// Together with the escaped pointers above, this forces the compiler to treat the
			// stored results as used, so it cannot drop the loops.
			benchmark::ClobberMemory();
		}
		State.SetItemsProcessed(State.iterations() * NumVertices);
	}

	// Copying the bytes the bake rewrites: positions, normals, tangents and signs.
	void BM_PlainCopy(benchmark::State& State)
	{
		const FBenchMesh& BenchMesh = GetBenchMesh();
		std::vector<FVector3f> Positions(NumVertices);
		std::vector<FVector3f> Normals(NumVertices);
		std::vector<FVector3f> Tangents(NumVertices);
		std::vector<float> Signs(NumVertices);
		// No pause is needed, as each pass simply overwrites the same targets: three 12-byte
		// vectors and a 4-byte sign, 40 bytes per vertex.
		for (auto _ : State)
		{
			std::memcpy(Positions.data(), BenchMesh.Positions.data(), Positions.size() * sizeof(FVector3f));
			std::memcpy(Normals.data(), BenchMesh.Normals.data(), Normals.size() * sizeof(FVector3f));
			std::memcpy(Tangents.data(), BenchMesh.Tangents.data(), Tangents.size() * sizeof(FVector3f));
			std::memcpy(Signs.data(), BenchMesh.Signs.data(), Signs.size() * sizeof(float));
			benchmark::ClobberMemory();
		}
		State.SetItemsProcessed(State.iterations() * NumVertices);
	}

	// UseRealTime measures wall time, because CPU time of the main thread would miss work done by
	// other threads. It also appends "/real_time" to the names, which PrintRatios looks up
	// literally, so names, arguments and this setting must change together.
	BENCHMARK(BM_Bake)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
	BENCHMARK(BM_PlainArrayMath)->Unit(benchmark::kMillisecond)->UseRealTime();
	BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

	// Remembers each benchmark's time per iteration so the ratios can be printed at the end.
	// With repetitions, the median stands for the benchmark.
	class FRatioReporter : public benchmark::ConsoleReporter
	{
	public:
		FRatioReporter() : ConsoleReporter(OO_Tabular) {}

		virtual void ReportRuns(const std::vector<Run>& Runs) override
		{
			ConsoleReporter::ReportRuns(Runs);
			for (const Run& Result : Runs)
			{
				// A single run supplies its own time: 2 s accumulated over 40 iterations is stored
				// as 0.05 s. Runs that belong to a set of repetitions are skipped here, leaving
				// the entry to their median.
				if (Result.run_type == Run::RT_Iteration && Result.iterations > 0 && Result.repetitions <= 1)
				{
					Seconds[Result.run_name.str()] = Result.real_accumulated_time / static_cast<double>(Result.iterations);
				}
				else if (Result.run_type == Run::RT_Aggregate && Result.aggregate_name == "median")
				{
					// The adjusted time is per iteration but in the benchmark's own unit, so 50 ms
					// is multiplied by 1e-3 to match the seconds stored above.
					Seconds[Result.run_name.str()] = Result.GetAdjustedRealTime() * TimeUnitSeconds(Result.time_unit);
				}
			}
		}

		void PrintRatios() const
		{
			// Zero stands for a benchmark that did not run, for example because of the filter.
			// Such rows are left out of the table below.
			const auto Find = [this](const char* Name) -> double
			{
				const auto It = Seconds.find(Name);
				return It == Seconds.end() ? 0.0 : It->second;
			};
			const double BakeOneThread = Find("BM_Bake/1/real_time");
			const double BakeAllThreads = Find("BM_Bake/0/real_time");
			const double Math = Find("BM_PlainArrayMath/real_time");
			const double Copy = Find("BM_PlainCopy/real_time");
			std::printf("\nVertices per second (millions):\n");
			const std::pair<const char*, double> Rows[] = {
				{ "bake, one thread", BakeOneThread }, { "bake, all threads", BakeAllThreads }, { "plain-array math", Math }, { "plain copy", Copy } };
			for (const auto& Row : Rows)
			{
				if (Row.second > 0.0)
				{
					// At 0.05 s per pass, a million vertices give 20.0 million per second and
					// 50.00 ms.
					std::printf("  %-20s %8.1f  (%.2f ms per bake)\n", Row.first, NumVertices / Row.second / 1e6, Row.second * 1e3);
				}
			}
			// Only the two divisors need to be present. A bake that did not run shows up as a
			// ratio of 0.00.
			if (Math > 0.0 && Copy > 0.0)
			{
				std::printf("Ratios: bake(1 thread)/math = %.2f, bake(all)/math = %.2f, math/copy = %.2f, bake(1 thread)/copy = %.2f\n",
					BakeOneThread / Math, BakeAllThreads / Math, Math / Copy, BakeOneThread / Copy);
			}
		}

	private:
		static double TimeUnitSeconds(benchmark::TimeUnit Unit)
		{
			switch (Unit)
			{
			case benchmark::kNanosecond: return 1e-9;
			case benchmark::kMicrosecond: return 1e-6;
			case benchmark::kMillisecond: return 1e-3;
			default: return 1.0;
			}
		}

		std::map<std::string, double> Seconds;
	};

	// Heap bytes that one bake needs beyond what was live before it, at its peak and after it.
	void ReportBakeMemory(bool bWithTransaction)
	{
		FBenchMesh& BenchMesh = GetBenchMesh();
		BenchMesh.Restore();
		UTransBuffer* Buffer = nullptr;
		if (bWithTransaction)
		{
			// Created before the baseline is read, so the buffer object itself is not charged to
			// the bake, while everything recorded after Begin is.
			Buffer = NewObject<UTransBuffer>(GetTransientPackage());
		}
		const int64_t Baseline = LiveBytes.load();
		// The peak still holds the highest value since the process started, so it has to be
		// lowered to the current total for this bake to be visible.
		PeakBytes.store(Baseline);
		if (Buffer)
		{
			Buffer->Begin(TEXT("NorvakTransform"), FText::FromString(TEXT("Bake Transform")));
		}
		FNorvakTransformStats Stats;
		FNorvakTransformOp::BakeIntoMesh(BenchMesh.Mesh, BakeTransform(), BakeOptions(), Stats);
		if (Buffer)
		{
			Buffer->End();
		}
		// Both figures are taken before SerializedGeometryBytes, whose buffer would otherwise
		// raise them. With a transaction, the retained bytes include the undo data the buffer
		// still holds.
		const int64_t Peak = PeakBytes.load() - Baseline;
		const int64_t Retained = LiveBytes.load() - Baseline;
		const int64_t Geometry = BenchMesh.SerializedGeometryBytes();
		std::printf("Bake %s: peak %.1f MB above the start (%.2f x the serialised geometry of %.1f MB), %.1f MB kept afterwards\n",
			bWithTransaction ? "inside a transaction" : "without a transaction", Peak / 1e6, static_cast<double>(Peak) / static_cast<double>(Geometry), Geometry / 1e6, Retained / 1e6);
		if (Buffer)
		{
			// Drops the recorded transaction, so its snapshot does not stay in memory during the
			// timed benchmarks.
			Buffer->Reset(FText::FromString(TEXT("Benchmark done")));
		}
	}
}

int main(int argc, char** argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
	{
		return 1;
	}
	// The first call to GetBenchMesh builds the mesh here, which keeps that cost out of both the
	// memory baselines and the timings.
	std::printf("Mesh: %d vertices, %d vertex instances, %d triangles\n", NumVertices, NumVertices, GetBenchMesh().Mesh->GetMeshDescription(0)->Triangles().Num());
	ReportBakeMemory(false);
	ReportBakeMemory(true);
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	// Has to follow the run, since the reporter collects its times while the benchmarks report.
	Reporter.PrintRatios();
	benchmark::Shutdown();
	return 0;
}
