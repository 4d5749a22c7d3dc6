/*
 * Converts a glTF node's local placement to and from an engine transform, and does the
 * column-major 4x4 matrix arithmetic that goes with it. Reading takes a 16-number matrix if the
 * node has one, splits it into translation, rotation and scale while still in glTF axes, and
 * refuses it if no such split exists; otherwise the separate properties are used, with identity
 * for those missing. The GltfAxes functions do the change of axes as the last step of reading and
 * the first of writing. The matrix functions stay in glTF axes throughout, and nothing is shared
 * between calls.
 */
#include "GltfNodeTransform.h"

#include <algorithm>
#include <cmath>
#include "GltfAxes.h"

namespace NorvakHeadless
{
	namespace
	{
		// Columns of a row-major 3x3 rotation R (column vectors: p' = R p) to a unit quaternion.
		void QuaternionFromRotation(const double R[3][3], double Out[4])
		{
			// The trace is 1 + 2cos(angle), so a positive value means W is large enough to divide
			// by. Otherwise the largest diagonal element picks X, Y or Z as divisor. A half turn
			// about X has diagonal (1, -1, -1) and trace -1, so the second case runs with S = 4
			// and gives X = 1, W = 0.
			const double Trace = R[0][0] + R[1][1] + R[2][2];
			if (Trace > 0.0)
			{
				const double S = std::sqrt(Trace + 1.0) * 2.0;
				Out[3] = 0.25 * S;
				Out[0] = (R[2][1] - R[1][2]) / S;
				Out[1] = (R[0][2] - R[2][0]) / S;
				Out[2] = (R[1][0] - R[0][1]) / S;
			}
			else if (R[0][0] > R[1][1] && R[0][0] > R[2][2])
			{
				const double S = std::sqrt(1.0 + R[0][0] - R[1][1] - R[2][2]) * 2.0;
				Out[3] = (R[2][1] - R[1][2]) / S;
				Out[0] = 0.25 * S;
				Out[1] = (R[0][1] + R[1][0]) / S;
				Out[2] = (R[0][2] + R[2][0]) / S;
			}
			else if (R[1][1] > R[2][2])
			{
				const double S = std::sqrt(1.0 + R[1][1] - R[0][0] - R[2][2]) * 2.0;
				Out[3] = (R[0][2] - R[2][0]) / S;
				Out[0] = (R[0][1] + R[1][0]) / S;
				Out[1] = 0.25 * S;
				Out[2] = (R[1][2] + R[2][1]) / S;
			}
			else
			{
				const double S = std::sqrt(1.0 + R[2][2] - R[0][0] - R[1][1]) * 2.0;
				Out[3] = (R[1][0] - R[0][1]) / S;
				Out[0] = (R[0][2] + R[2][0]) / S;
				Out[1] = (R[1][2] + R[2][1]) / S;
				Out[2] = 0.25 * S;
			}
			// The columns may be off perpendicular by up to OrthogonalityTolerance, so the result
			// is only nearly unit length until it is divided here.
			const double Length = std::sqrt(Out[0] * Out[0] + Out[1] * Out[1] + Out[2] * Out[2] + Out[3] * Out[3]);
			for (int32 Index = 0; Index < 4; ++Index)
			{
				Out[Index] /= Length;
			}
		}

		// Bounds both the cosine between two normalised axes and the deviation of the bottom row
		// from (0, 0, 0, 1).
		constexpr double OrthogonalityTolerance = 1e-5;
		constexpr double ZeroAxis = 1e-12;
	}

	bool ReadNodeTransform(const tinygltf::Node& Node, FTransform& OutTransform)
	{
		OutTransform = FTransform::Identity;
		double T[3] = {0, 0, 0};
		double Q[4] = {0, 0, 0, 1};
		double S[3] = {1, 1, 1};
		if (Node.matrix.size() == 16)
		{
			// Column-major: column c is M[4c .. 4c+3].
			const std::vector<double>& M = Node.matrix;
			// Axes[c] holds column c as a vector, so its indices are swapped compared with
			// R[row][column] below.
			double Axes[3][3];
			for (int32 Column = 0; Column < 3; ++Column)
			{
				for (int32 Row = 0; Row < 3; ++Row)
				{
					Axes[Column][Row] = M[size_t(4 * Column + Row)];
				}
				S[Column] = std::sqrt(Axes[Column][0] * Axes[Column][0] + Axes[Column][1] * Axes[Column][1] + Axes[Column][2] * Axes[Column][2]);
				// A collapsed axis has no direction left to recover, and dividing by its length
				// further down would give infinities or NaN.
				if (S[Column] < ZeroAxis)
				{
					return false;
				}
			}
			// Elements 3, 7, 11 and 15 form the bottom row. Any other values there make the matrix
			// projective, which an FTransform cannot hold.
			if (std::abs(M[3]) > OrthogonalityTolerance || std::abs(M[7]) > OrthogonalityTolerance || std::abs(M[11]) > OrthogonalityTolerance
				|| std::abs(M[15] - 1.0) > OrthogonalityTolerance)
			{
				return false;
			}
			const double Determinant =
				Axes[0][0] * (Axes[1][1] * Axes[2][2] - Axes[1][2] * Axes[2][1])
				- Axes[0][1] * (Axes[1][0] * Axes[2][2] - Axes[1][2] * Axes[2][0])
				+ Axes[0][2] * (Axes[1][0] * Axes[2][1] - Axes[1][1] * Axes[2][0]);
			// A mirrored matrix has no rotation quaternion. Negating S[0] before the division
			// flips the first column of R and makes it a proper rotation: diag(-2, 1, 1) has
			// lengths (2, 1, 1) and determinant -2, so the scale becomes (-2, 1, 1) and R the
			// identity.
			if (Determinant < 0.0)
			{
				S[0] = -S[0];
			}
			double R[3][3];
			for (int32 Column = 0; Column < 3; ++Column)
			{
				for (int32 Row = 0; Row < 3; ++Row)
				{
					R[Row][Column] = Axes[Column][Row] / S[Column];
				}
			}
			for (int32 A = 0; A < 3; ++A)
			{
				for (int32 B = A + 1; B < 3; ++B)
				{
					// The columns are unit length by now, so the dot product is the cosine of the
					// angle between them and the shear test does not depend on the node's scale.
					const double Dot = R[0][A] * R[0][B] + R[1][A] * R[1][B] + R[2][A] * R[2][B];
					if (std::abs(Dot) > OrthogonalityTolerance)
					{
						return false;
					}
				}
			}
			QuaternionFromRotation(R, Q);
			T[0] = M[12];
			T[1] = M[13];
			T[2] = M[14];
		}
		else
		{
			if (Node.translation.size() == 3)
			{
				T[0] = Node.translation[0];
				T[1] = Node.translation[1];
				T[2] = Node.translation[2];
			}
			if (Node.rotation.size() == 4)
			{
				for (int32 Index = 0; Index < 4; ++Index)
				{
					Q[Index] = Node.rotation[size_t(Index)];
				}
			}
			if (Node.scale.size() == 3)
			{
				S[0] = Node.scale[0];
				S[1] = Node.scale[1];
				S[2] = Node.scale[2];
			}
		}
		OutTransform = FTransform(
			GltfAxes::RotationToEngine(Q[0], Q[1], Q[2], Q[3]),
			GltfAxes::PositionToEngine(T[0], T[1], T[2]),
			GltfAxes::ScaleToEngine(S[0], S[1], S[2]));
		return true;
	}

	void WriteNodeTransform(const FTransform& Transform, tinygltf::Node& Node)
	{
		Node.matrix.clear();
		double T[3];
		double Q[4];
		double S[3];
		GltfAxes::PositionToGltf(Transform.GetTranslation(), T);
		GltfAxes::RotationToGltf(Transform.GetRotation(), Q);
		GltfAxes::ScaleToGltf(Transform.GetScale3D(), S);
		// The comparisons with identity are exact, so the smallest offset is still written.
		// Clearing in the other case matters because the node may hold values from before.
		if (T[0] != 0.0 || T[1] != 0.0 || T[2] != 0.0)
		{
			Node.translation.assign(T, T + 3);
		}
		else
		{
			Node.translation.clear();
		}
		if (Q[0] != 0.0 || Q[1] != 0.0 || Q[2] != 0.0 || Q[3] != 1.0)
		{
			// glTF wants a unit quaternion; the engine's may carry rounding from composition.
			const double Length = std::sqrt(Q[0] * Q[0] + Q[1] * Q[1] + Q[2] * Q[2] + Q[3] * Q[3]);
			for (double& Component : Q)
			{
				Component /= Length;
			}
			Node.rotation.assign(Q, Q + 4);
		}
		else
		{
			Node.rotation.clear();
		}
		if (S[0] != 1.0 || S[1] != 1.0 || S[2] != 1.0)
		{
			Node.scale.assign(S, S + 3);
		}
		else
		{
			Node.scale.clear();
		}
	}

	// Unlike ReadNodeTransform this cannot fail, since a sheared matrix is passed on as it is. The
	// quaternion is used without normalising, so it has to be unit length already.
	void ReadNodeMatrix(const tinygltf::Node& Node, double OutMatrix[16])
	{
		if (Node.matrix.size() == 16)
		{
			std::copy(Node.matrix.begin(), Node.matrix.end(), OutMatrix);
			return;
		}
		const double T[3] = {Node.translation.size() == 3 ? Node.translation[0] : 0.0, Node.translation.size() == 3 ? Node.translation[1] : 0.0,
			Node.translation.size() == 3 ? Node.translation[2] : 0.0};
		const double S[3] = {Node.scale.size() == 3 ? Node.scale[0] : 1.0, Node.scale.size() == 3 ? Node.scale[1] : 1.0, Node.scale.size() == 3 ? Node.scale[2] : 1.0};
		double X = 0.0, Y = 0.0, Z = 0.0, W = 1.0;
		if (Node.rotation.size() == 4)
		{
			X = Node.rotation[0];
			Y = Node.rotation[1];
			Z = Node.rotation[2];
			W = Node.rotation[3];
		}
		const double R[3][3] = {
			{1 - 2 * (Y * Y + Z * Z), 2 * (X * Y - Z * W), 2 * (X * Z + Y * W)},
			{2 * (X * Y + Z * W), 1 - 2 * (X * X + Z * Z), 2 * (Y * Z - X * W)},
			{2 * (X * Z - Y * W), 2 * (Y * Z + X * W), 1 - 2 * (X * X + Y * Y)}};
		for (int32 Column = 0; Column < 3; ++Column)
		{
			for (int32 Row = 0; Row < 3; ++Row)
			{
				// Scale is applied before rotation, so it multiplies whole columns of R.
				OutMatrix[4 * Column + Row] = R[Row][Column] * S[Column];
			}
			OutMatrix[4 * Column + 3] = 0.0;
		}
		OutMatrix[12] = T[0];
		OutMatrix[13] = T[1];
		OutMatrix[14] = T[2];
		OutMatrix[15] = 1.0;
	}

	void MultiplyMatrices(const double A[16], const double B[16], double OutMatrix[16])
	{
		// Collecting the result in a local array lets OutMatrix be the same array as A or B.
		double Product[16];
		for (int32 Column = 0; Column < 4; ++Column)
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				double Sum = 0.0;
				for (int32 Inner = 0; Inner < 4; ++Inner)
				{
					Sum += A[4 * Inner + Row] * B[4 * Column + Inner];
				}
				Product[4 * Column + Row] = Sum;
			}
		}
		std::copy(Product, Product + 16, OutMatrix);
	}

	bool InvertAffineMatrix(const double Matrix[16], double OutMatrix[16])
	{
		// M = [A t; 0 1], so M^-1 = [A^-1  -A^-1 t; 0 1]; A(r, c) is Matrix[4c + r].
		auto A = [Matrix](int32 Row, int32 Column) { return Matrix[4 * Column + Row]; };
		const double Cofactors[3][3] = {
			{A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1), A(1, 2) * A(2, 0) - A(1, 0) * A(2, 2), A(1, 0) * A(2, 1) - A(1, 1) * A(2, 0)},
			{A(0, 2) * A(2, 1) - A(0, 1) * A(2, 2), A(0, 0) * A(2, 2) - A(0, 2) * A(2, 0), A(0, 1) * A(2, 0) - A(0, 0) * A(2, 1)},
			{A(0, 1) * A(1, 2) - A(0, 2) * A(1, 1), A(0, 2) * A(1, 0) - A(0, 0) * A(1, 2), A(0, 0) * A(1, 1) - A(0, 1) * A(1, 0)}};
		// Expansion along the first row, reusing its cofactors. On failure OutMatrix has not been
		// touched.
		const double Determinant = A(0, 0) * Cofactors[0][0] + A(0, 1) * Cofactors[0][1] + A(0, 2) * Cofactors[0][2];
		if (!std::isfinite(Determinant) || std::abs(Determinant) < 1e-300)
		{
			return false;
		}
		double Inverse[16] = {};
		for (int32 Row = 0; Row < 3; ++Row)
		{
			for (int32 Column = 0; Column < 3; ++Column)
			{
				// The inverse is the transposed cofactor matrix over the determinant.
				Inverse[4 * Column + Row] = Cofactors[Column][Row] / Determinant;
			}
		}
		for (int32 Row = 0; Row < 3; ++Row)
		{
			// Computes -A^-1 t from the finished 3x3 part. With a uniform scale of 2 and a
			// translation of 6 along X, the inverse has scale 0.5 and translation -3.
			Inverse[12 + Row] = -(Inverse[Row] * Matrix[12] + Inverse[4 + Row] * Matrix[13] + Inverse[8 + Row] * Matrix[14]);
		}
		Inverse[15] = 1.0;
		std::copy(Inverse, Inverse + 16, OutMatrix);
		return true;
	}
}
