/*
 * Implements rotations as quaternions: composing and applying them, blending between them, and
 * converting to and from matrices, rotators, axis-angle and rotation vectors. Most methods assume
 * unit length without checking it; sums, scaling and the fast blends break it, so Normalize has to
 * follow before the result is used as a rotation. Since Q and -Q are the same rotation,
 * comparisons and blends deal with the sign explicitly. Conversions that need complete matrix or
 * rotator types are defined after the class, and those headers are included at the end because
 * they depend on this one too.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"
#include "Misc/AssertionMacros.h"

namespace UE::Math
{
	// A rotation as a unit quaternion. Products run right to left: A * B applies B first.
	template<typename T>
	struct alignas(16) TQuat
	{
		static_assert(std::is_floating_point_v<T>, "T must be floating point");

		using FReal = T;

		// X, Y, Z hold the rotation axis times the sine of half the angle, and W the cosine of
		// half the angle.
		T X;
		T Y;
		T Z;
		T W;

		static const TQuat<T> Identity;

		// Leaves the components uninitialised, like the engine.
		TQuat() = default;
		// ForceInitToZero gives all zeros, ForceInit the identity.
		explicit constexpr TQuat(EForceInit ZeroOrNot) : X(0), Y(0), Z(0), W(ZeroOrNot == ForceInitToZero ? (T)0 : (T)1) {}
		// Writes the same value to all four components, which is a fill and not a rotation by V.
		explicit constexpr TQuat(T V) : X(V), Y(V), Z(V), W(V) {}
		constexpr TQuat(T InX, T InY, T InZ, T InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
		explicit TQuat(const TRotator<T>& R) { *this = R.Quaternion(); }
		// The matrix must be a rotation (unit axes); one with a zero axis gives the identity.
		explicit TQuat(const TMatrix<T>& M);

		// Rotation by AngleRad about a unit axis.
		TQuat(TVector<T> Axis, T AngleRad)
		{
			// A quaternion carries half the angle. Example: 90 degrees about Z gives (0, 0,
			// 0.7071, 0.7071). Axis is not normalised here, so a longer one yields a quaternion
			// that is not of unit length.
			const T HalfA = (T)0.5 * AngleRad;
			T S, C;
			FMath::SinCos(&S, &C, HalfA);
			X = S * Axis.X;
			Y = S * Axis.Y;
			Z = S * Axis.Z;
			W = C;
		}

		// Rounds component by component without normalising again, so a float copy of a double
		// quaternion can be off unit length by the rounding error.
		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit constexpr TQuat(const TQuat<FArg>& From) : X((T)From.X), Y((T)From.Y), Z((T)From.Z), W((T)From.W) {}

		// Component-wise; only meaningful for blending.
		TQuat<T> operator+(const TQuat<T>& Q) const { return TQuat<T>(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
		TQuat<T> operator-(const TQuat<T>& Q) const { return TQuat<T>(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
		TQuat<T>& operator+=(const TQuat<T>& Q) { X += Q.X; Y += Q.Y; Z += Q.Z; W += Q.W; return *this; }
		TQuat<T>& operator-=(const TQuat<T>& Q) { X -= Q.X; Y -= Q.Y; Z -= Q.Z; W -= Q.W; return *this; }

		// Hamilton product: the result applies Q first, then this.
		TQuat<T> operator*(const TQuat<T>& Q) const
		{
			return TQuat<T>(
				W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
				W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
				W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
				W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
		}

		// Q goes on the right, so after A *= B the result applies B first and the old A second.
		TQuat<T>& operator*=(const TQuat<T>& Q)
		{
			*this = *this * Q;
			return *this;
		}

		TVector<T> operator*(const TVector<T>& V) const { return RotateVector(V); }

		// Changes the length, not the angle; this is for weighting in blends.
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TQuat<T> operator*(FArg Scale) const { return TQuat<T>(X * (T)Scale, Y * (T)Scale, Z * (T)Scale, W * (T)Scale); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TQuat<T>& operator*=(FArg Scale) { X *= (T)Scale; Y *= (T)Scale; Z *= (T)Scale; W *= (T)Scale; return *this; }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TQuat<T> operator/(FArg Scale) const
		{
			const T Recip = (T)1 / (T)Scale;
			return TQuat<T>(X * Recip, Y * Recip, Z * Recip, W * Recip);
		}
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TQuat<T>& operator/=(FArg Scale)
		{
			const T Recip = (T)1 / (T)Scale;
			X *= Recip;
			Y *= Recip;
			Z *= Recip;
			W *= Recip;
			return *this;
		}

		bool operator==(const TQuat<T>& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
		bool operator!=(const TQuat<T>& Q) const { return !(*this == Q); }

		// The 4-D dot product.
		T operator|(const TQuat<T>& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

		// Q and -Q are the same rotation, so either sign matches.
		bool Equals(const TQuat<T>& Q, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			// The first group compares Q and the second -Q. Example: (0, 0, 0, 1) and (0, 0, 0,
			// -1) fail the first test and pass the second.
			return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance
					&& FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance)
				|| (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance
					&& FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
		}

		bool IsIdentity(T Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

		// A quaternion too short to normalise becomes the identity.
		void Normalize(T Tolerance = UE_SMALL_NUMBER)
		{
			const T SquareSum = X * X + Y * Y + Z * Z + W * W;
			// Tolerance is compared with the squared length.
			if (SquareSum >= Tolerance)
			{
				const T Scale = FMath::InvSqrt(SquareSum);
				X *= Scale;
				Y *= Scale;
				Z *= Scale;
				W *= Scale;
			}
			else
			{
				*this = Identity;
			}
		}

		TQuat<T> GetNormalized(T Tolerance = UE_SMALL_NUMBER) const
		{
			TQuat<T> Result(*this);
			Result.Normalize(Tolerance);
			return Result;
		}

		// Tests the squared length, which saves a square root; a small length error shows up here
		// about twice as large.
		bool IsNormalized() const { return FMath::Abs((T)1 - SizeSquared()) < (T)UE_THRESH_QUAT_NORMALIZED; }
		T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
		T SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }

		// Angle in radians, in [0, 2 pi].
		T GetAngle() const { return (T)2 * FMath::Acos(W); }

		// +X when the rotation is (nearly) the identity.
		TVector<T> GetRotationAxis() const
		{
			// For a unit quaternion this is the squared sine of half the angle. Near zero the
			// direction is mostly rounding noise, hence the fixed axis.
			const T SquareSum = X * X + Y * Y + Z * Z;
			if (SquareSum < (T)UE_SMALL_NUMBER)
			{
				return TVector<T>(1, 0, 0);
			}
			const T Scale = FMath::InvSqrt(SquareSum);
			return TVector<T>(X * Scale, Y * Scale, Z * Scale);
		}

		// Angle and axis belong together: for W < 0 the angle exceeds pi, and -Q would give the
		// opposite axis with 2 pi minus that angle.
		void ToAxisAndAngle(TVector<T>& Axis, T& Angle) const
		{
			Angle = GetAngle();
			Axis = GetRotationAxis();
		}

		// The constraint removes this overload when T is float, where it would have the same
		// signature as the one above.
		void ToAxisAndAngle(TVector<T>& Axis, float& Angle) const requires (!std::is_same_v<T, float>)
		{
			Angle = (float)GetAngle();
			Axis = GetRotationAxis();
		}

		// Log returns the axis times half the angle, so doubling gives the full angle as the
		// length. Example: 90 degrees about Z becomes (0, 0, 1.5708).
		TVector<T> ToRotationVector() const
		{
			const TQuat<T> RotQ = Log();
			return TVector<T>(RotQ.X * (T)2, RotQ.Y * (T)2, RotQ.Z * (T)2);
		}

		static TQuat<T> MakeFromRotationVector(const TVector<T>& RotationVector)
		{
			// Halves the vector to undo the doubling in ToRotationVector; W is 0 because Exp takes
			// a pure vector part.
			const TQuat<T> RotQ(RotationVector.X * (T)0.5, RotationVector.Y * (T)0.5, RotationVector.Z * (T)0.5, 0);
			return RotQ.Exp();
		}

		// v' = v + W t + q.xyz x t, with t = 2 (q.xyz x v).
		TVector<T> RotateVector(TVector<T> V) const
		{
			// Example: 90 degrees about Z applied to (1, 0, 0). TT is (0, 1.4142, 0), TT * W is
			// (0, 1, 0) and Q x TT is (-1, 0, 0), so the sum is (0, 1, 0). The formula assumes a
			// unit quaternion; another length distorts the vector.
			const TVector<T> Q(X, Y, Z);
			const TVector<T> TT = TVector<T>::CrossProduct(Q, V) * (T)2;
			return V + (TT * W) + TVector<T>::CrossProduct(Q, TT);
		}

		// The same with the conjugate.
		TVector<T> UnrotateVector(TVector<T> V) const
		{
			const TVector<T> Q(-X, -Y, -Z);
			const TVector<T> TT = TVector<T>::CrossProduct(Q, V) * (T)2;
			return V + (TT * W) + TVector<T>::CrossProduct(Q, TT);
		}

		// The conjugate; equal to the inverse only for a unit quaternion.
		TQuat<T> Inverse() const
		{
			return TQuat<T>(-X, -Y, -Z, W);
		}

		// Flips the sign so that this and Other lie on the same side.
		void EnforceShortestArcWith(const TQuat<T>& Other)
		{
			const T DotResult = (Other | *this);
			// A dot product of zero counts as the same side. Flipping the sign does not change the
			// rotation, only the path that component-wise blending takes.
			const T Bias = FMath::FloatSelect(DotResult, (T)1, (T)-1);
			X *= Bias;
			Y *= Bias;
			Z *= Bias;
			W *= Bias;
		}

		TVector<T> GetAxisX() const { return RotateVector(TVector<T>(1, 0, 0)); }
		TVector<T> GetAxisY() const { return RotateVector(TVector<T>(0, 1, 0)); }
		TVector<T> GetAxisZ() const { return RotateVector(TVector<T>(0, 0, 1)); }
		TVector<T> GetForwardVector() const { return GetAxisX(); }
		TVector<T> GetRightVector() const { return GetAxisY(); }
		TVector<T> GetUpVector() const { return GetAxisZ(); }
		TVector<T> Vector() const { return GetAxisX(); }

		TRotator<T> Rotator() const;
		static TQuat<T> MakeFromRotator(const TRotator<T>& R) { return R.Quaternion(); }
		static TQuat<T> MakeFromEuler(const TVector<T>& Euler);
		TVector<T> Euler() const;

		TMatrix<T> ToMatrix() const;
		void ToMatrix(TMatrix<T>& Mat) const;

		// The angle in radians between the two rotations, in [0, pi].
		T AngularDistance(const TQuat<T>& Q) const
		{
			// For unit quaternions this is the cosine of half the angle, and 2 d d - 1 turns it
			// into the cosine of the full angle. Squaring removes the sign, so Q and -Q measure
			// alike. Example: identity against 90 degrees gives d = 0.7071 and Acos(0), which is
			// pi / 2.
			const T InnerProd = X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W;
			return FMath::Acos(((T)2 * InnerProd * InnerProd) - (T)1);
		}

		static T Error(const TQuat<T>& Q1, const TQuat<T>& Q2)
		{
			// The result runs from 0 for equal rotations to 0.5 for half a turn; 90 degrees apart
			// gives 0.25. Dot products close to 1 return 0 outright.
			const T Cosom = FMath::Abs(Q1.X * Q2.X + Q1.Y * Q2.Y + Q1.Z * Q2.Z + Q1.W * Q2.W);
			return (FMath::Abs(Cosom) < (T)0.9999999) ? FMath::Acos(Cosom) * (T)(1.0 / UE_DOUBLE_PI) : (T)0;
		}

		static T ErrorAutoNormalize(const TQuat<T>& A, const TQuat<T>& B)
		{
			// Works on copies, so the arguments keep their length.
			TQuat<T> QA(A);
			QA.Normalize();
			TQuat<T> QB(B);
			QB.Normalize();
			return Error(QA, QB);
		}

		// Turns (axis * sin h, cos h) into (axis * h, 0), h being half the angle. It expects a
		// unit quaternion.
		TQuat<T> Log() const
		{
			TQuat<T> Result;
			Result.W = 0;
			// At W = 1 or -1 the sine is zero and the ratio undefined. For tiny angles h / sin h
			// approaches 1, so the fallback below copies X, Y, Z unchanged.
			if (FMath::Abs(W) < (T)1)
			{
				const T Angle = FMath::Acos(W);
				const T SinAngle = FMath::Sin(Angle);
				if (FMath::Abs(SinAngle) >= (T)UE_SMALL_NUMBER)
				{
					const T Scale = Angle / SinAngle;
					Result.X = Scale * X;
					Result.Y = Scale * Y;
					Result.Z = Scale * Z;
					return Result;
				}
			}
			Result.X = X;
			Result.Y = Y;
			Result.Z = Z;
			return Result;
		}

		// Reverses Log: the length of X, Y, Z is read as half the angle, and the input W is
		// ignored.
		TQuat<T> Exp() const
		{
			const T Angle = FMath::Sqrt(X * X + Y * Y + Z * Z);
			const T SinAngle = FMath::Sin(Angle);
			TQuat<T> Result;
			Result.W = FMath::Cos(Angle);
			// Also covers a zero vector, where SinAngle / Angle would be 0 / 0; the result is then
			// (0, 0, 0, 1).
			if (FMath::Abs(SinAngle) >= (T)UE_SMALL_NUMBER)
			{
				const T Scale = SinAngle / Angle;
				Result.X = Scale * X;
				Result.Y = Scale * Y;
				Result.Z = Scale * Z;
			}
			else
			{
				Result.X = X;
				Result.Y = Y;
				Result.Z = Z;
			}
			return Result;
		}

		// The shortest rotation that turns Vector1 toward Vector2.
		static TQuat<T> FindBetweenNormals(const TVector<T>& A, const TVector<T>& B)
		{
			// Passes 1 for the product of the lengths, so both vectors must already be unit
			// vectors; otherwise the angle comes out wrong.
			return FindBetweenHelper(A, B, (T)1);
		}

		static TQuat<T> FindBetweenVectors(const TVector<T>& A, const TVector<T>& B)
		{
			// Accepts vectors of other lengths: the product of the lengths is taken with one
			// square root.
			return FindBetweenHelper(A, B, FMath::Sqrt(A.SizeSquared() * B.SizeSquared()));
		}

		static TQuat<T> FindBetween(const TVector<T>& Vector1, const TVector<T>& Vector2)
		{
			return FindBetweenVectors(Vector1, Vector2);
		}

		// Linear blend without normalising. If the inputs lie on opposite sides, A is negated, so
		// Alpha = 0 may return -A, the same rotation, while Alpha = 1 returns B. The caller
		// normalises.
		static TQuat<T> FastLerp(const TQuat<T>& A, const TQuat<T>& B, const T Alpha)
		{
			const T DotResult = (A | B);
			const T Bias = FMath::FloatSelect(DotResult, (T)1, (T)-1);
			return (B * Alpha) + (A * (Bias * ((T)1 - Alpha)));
		}

		static TQuat<T> Slerp_NotNormalized(const TQuat<T>& Quat1, const TQuat<T>& Quat2, T Slerp)
		{
			const T RawCosom = Quat1 | Quat2;
			// The absolute value of the dot product, which selects the shorter of the two arcs;
			// the sign is put back into Scale1 further down.
			const T Cosom = FMath::FloatSelect(RawCosom, RawCosom, -RawCosom);
			T Scale0, Scale1;
			// As the inputs come together Sin(Omega) goes to zero and its reciprocal grows without
			// bound. In that range plain linear weights are close enough.
			if (Cosom < (T)0.9999)
			{
				const T Omega = FMath::Acos(Cosom);
				const T InvSin = (T)1 / FMath::Sin(Omega);
				// Example: with Omega at 60 degrees and Slerp at 0.5, both weights are sin 30 /
				// sin 60 = 0.5774.
				Scale0 = FMath::Sin(((T)1 - Slerp) * Omega) * InvSin;
				Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
			}
			else
			{
				Scale0 = (T)1 - Slerp;
				Scale1 = Slerp;
			}
			// Here the second input is negated, unlike in FastLerp, so the result stays on the
			// side of Quat1.
			Scale1 = FMath::FloatSelect(RawCosom, Scale1, -Scale1);
			return TQuat<T>(
				Scale0 * Quat1.X + Scale1 * Quat2.X,
				Scale0 * Quat1.Y + Scale1 * Quat2.Y,
				Scale0 * Quat1.Z + Scale1 * Quat2.Z,
				Scale0 * Quat1.W + Scale1 * Quat2.W);
		}

		static TQuat<T> Slerp(const TQuat<T>& Quat1, const TQuat<T>& Quat2, T Slerp)
		{
			// Normalising makes up for the linear weights used for close inputs, which shorten the
			// result slightly.
			return Slerp_NotNormalized(Quat1, Quat2, Slerp).GetNormalized();
		}

		bool ContainsNaN() const
		{
			return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
		}

	private:
		static TQuat<T> FindBetweenHelper(const TVector<T>& A, const TVector<T>& B, T NormAB)
		{
			// Equals |A||B|(1 + cos a), while the cross product has length |A||B| sin a. Together
			// they point along (sin a/2, cos a/2), so the half angle needs no trigonometry.
			// Example: (1,0,0) to (0,1,0) gives (0, 0, 1, 1), normalised to 90 degrees about Z.
			T W = NormAB + TVector<T>::DotProduct(A, B);
			TQuat<T> Result;
			// The limit scales with NormAB, so it does not depend on the vector lengths. If a
			// vector is zero, both sides are 0, the quaternion is all zeros and Normalize turns it
			// into the identity.
			if (W >= (T)1e-6 * NormAB)
			{
				Result = TQuat<T>(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
			}
			else
			{
				// Opposite vectors: half a turn about any axis perpendicular to A.
				const T AbsX = FMath::Abs(A.X);
				const T AbsY = FMath::Abs(A.Y);
				const T AbsZ = FMath::Abs(A.Z);
				// Picks a basis vector that cannot be parallel to A: Y when X dominates, otherwise
				// -X. Example: A = (0, 0, 1) gives the axis (0, -1, 0), and W = 0 makes it half a
				// turn.
				const TVector<T> Basis = (AbsX > AbsY && AbsX > AbsZ) ? TVector<T>(0, 1, 0) : TVector<T>(-1, 0, 0);
				const TVector<T> Axis = TVector<T>::CrossProduct(A, Basis);
				Result = TQuat<T>(Axis.X, Axis.Y, Axis.Z, 0);
			}
			Result.Normalize();
			return Result;
		}
	};

	template<typename T> const TQuat<T> TQuat<T>::Identity(0, 0, 0, 1);

	template<typename T>
	TQuat<T>::TQuat(const TMatrix<T>& M)
	{
		if (M.GetScaledAxis(EAxis::X).IsNearlyZero() || M.GetScaledAxis(EAxis::Y).IsNearlyZero() || M.GetScaledAxis(EAxis::Z).IsNearlyZero())
		{
			*this = Identity;
			return;
		}

		// For a rotation the trace is 4 W W - 1, so a positive one means |W| is above 0.5 and can
		// be divided by without losing precision.
		const T Trace = M.M[0][0] + M.M[1][1] + M.M[2][2];
		if (Trace > (T)0)
		{
			const T InvS = FMath::InvSqrt(Trace + (T)1);
			// 1 / InvS is the square root of Trace + 1. Example: the identity has trace 3, so InvS
			// is 0.5 and W becomes 1.
			W = (T)0.5 * ((T)1 / InvS);
			const T S = (T)0.5 * InvS;
			// The order of each difference follows from axes being stored as rows; swapping the
			// operands would give the inverse rotation.
			X = (M.M[1][2] - M.M[2][1]) * S;
			Y = (M.M[2][0] - M.M[0][2]) * S;
			Z = (M.M[0][1] - M.M[1][0]) * S;
			return;
		}

		// Build from the largest diagonal element for precision.
		int32 I = 0;
		if (M.M[1][1] > M.M[0][0])
		{
			I = 1;
		}
		if (M.M[2][2] > M.M[I][I])
		{
			I = 2;
		}
		constexpr int32 Next[3] = { 1, 2, 0 };
		const int32 J = Next[I];
		const int32 K = Next[J];

		// Four times the square of the component at I. Example: half a turn about Z has the
		// diagonal (-1, -1, 1), so I = 2, S = 4 and Qt[2] = 1.
		T S = M.M[I][I] - M.M[J][J] - M.M[K][K] + (T)1;
		const T InvS = FMath::InvSqrt(S);
		T Qt[4];
		Qt[I] = (T)0.5 * ((T)1 / InvS);
		S = (T)0.5 * InvS;
		// W comes from a difference of mirrored elements, the two remaining components from sums.
		Qt[3] = (M.M[J][K] - M.M[K][J]) * S;
		Qt[J] = (M.M[I][J] + M.M[J][I]) * S;
		Qt[K] = (M.M[I][K] + M.M[K][I]) * S;
		X = Qt[0];
		Y = Qt[1];
		Z = Qt[2];
		W = Qt[3];
	}

	template<typename T>
	TRotator<T> TQuat<T>::Rotator() const
	{
		// Half the sine of the pitch, so it lies between -0.5 and 0.5 for a unit quaternion.
		const T SingularityTest = Z * X - W * Y;
		const T YawY = (T)2 * (W * Z + X * Y);
		const T YawX = (T)1 - (T)2 * (FMath::Square(Y) + FMath::Square(Z));

		// Beyond this the pitch is treated as exactly +-90 degrees and the roll absorbs the rest.
		const T SingularityThreshold = (T)0.4999995;
		const T RadToDeg = (T)(180.0 / UE_DOUBLE_PI);

		TRotator<T> RotatorFromQuat;
		RotatorFromQuat.Yaw = TRotator<T>::NormalizeAxis(FMath::Atan2(YawY, YawX) * RadToDeg);
		if (SingularityTest < -SingularityThreshold)
		{
			RotatorFromQuat.Pitch = (T)-90;
			// With the X axis vertical, yaw and roll turn about the same line and only their
			// combination is defined. Roll is derived from the yaw just stored, so the two must
			// stay in this order.
			RotatorFromQuat.Roll = TRotator<T>::NormalizeAxis(-RotatorFromQuat.Yaw - ((T)2 * FMath::Atan2(X, W) * RadToDeg));
		}
		else if (SingularityTest > SingularityThreshold)
		{
			RotatorFromQuat.Pitch = (T)90;
			RotatorFromQuat.Roll = TRotator<T>::NormalizeAxis(RotatorFromQuat.Yaw - ((T)2 * FMath::Atan2(X, W) * RadToDeg));
		}
		else
		{
			// The branches above keep 2 * SingularityTest inside the range of Asin.
			RotatorFromQuat.Pitch = TRotator<T>::NormalizeAxis(FMath::Asin((T)2 * SingularityTest) * RadToDeg);
			RotatorFromQuat.Roll = TRotator<T>::NormalizeAxis(
				FMath::Atan2((T)-2 * (W * X + Y * Z), (T)1 - (T)2 * (FMath::Square(X) + FMath::Square(Y))) * RadToDeg);
		}
		return RotatorFromQuat;
	}

	// Goes through the rotator, as Euler() does, so both use the rotator's component order.
	template<typename T>
	TQuat<T> TQuat<T>::MakeFromEuler(const TVector<T>& Euler)
	{
		return TRotator<T>::MakeFromEuler(Euler).Quaternion();
	}

	template<typename T>
	TVector<T> TQuat<T>::Euler() const
	{
		return Rotator().Euler();
	}

	template<typename T>
	TMatrix<T> TQuat<T>::ToMatrix() const
	{
		// A zero origin leaves just the rotation.
		return TQuatRotationTranslationMatrix<T>(*this, TVector<T>(0, 0, 0));
	}

	template<typename T>
	void TQuat<T>::ToMatrix(TMatrix<T>& Mat) const
	{
		Mat = TQuatRotationTranslationMatrix<T>(*this, TVector<T>(0, 0, 0));
	}

	// Defined here rather than with TVector because it returns a complete TQuat. The result turns
	// +X toward the vector, without roll.
	template<typename T>
	TQuat<T> TVector<T>::ToOrientationQuat() const
	{
		// Yaw and pitch only, so the rotator route collapses to these products.
		const T YawRad = FMath::Atan2(Y, X);
		const T PitchRad = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y));
		T SP, SY, CP, CY;
		FMath::SinCos(&SP, &CP, PitchRad * (T)0.5);
		FMath::SinCos(&SY, &CY, YawRad * (T)0.5);
		// Only the direction counts, as the length cancels in Atan2. Example: (0, 1, 0) has yaw 90
		// and pitch 0, giving (0, 0, 0.7071, 0.7071).
		return TQuat<T>(SP * SY, -SP * CY, CP * SY, CP * CY);
	}

	// W takes no part in the direction.
	template<typename T>
	TQuat<T> TVector4<T>::ToOrientationQuat() const
	{
		return TVector<T>(X, Y, Z).ToOrientationQuat();
	}

	// Allows the scalar on the left. The member casts it to T, so an integer or a double works
	// with a float quaternion.
	template<typename T, typename FArg> requires std::is_arithmetic_v<FArg>
	inline TQuat<T> operator*(FArg Scale, const TQuat<T>& Q)
	{
		return Q.operator*(Scale);
	}
}

#include "Math/Rotator.h"
#include "Math/Matrix.h"
#include "Math/QuatRotationTranslationMatrix.h"
