/*
 * Stores an orientation as three angles in degrees and converts it to and from directions,
 * quaternions and matrices. Arithmetic works on the raw angles and does not wrap them, so whole
 * turns survive until Clamp, Normalize or one of the tolerance comparisons removes them. Inversion
 * goes through a quaternion and vector rotation through a matrix, since neither can be done angle
 * by angle. The member bodies that need TQuat and TRotationMatrix are templates, so the includes
 * at the end of the file can supply those definitions after TRotator itself is complete.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

namespace UE::Math
{
	// Degrees. Pitch turns about Y (positive lifts +X toward +Z), yaw about Z (positive turns +X
	// toward +Y), roll about X (positive turns +Y toward -Z); applied roll, then pitch, then yaw.
	template<typename T>
	struct TRotator
	{
		static_assert(std::is_floating_point_v<T>, "T must be floating point");

		using FReal = T;

		T Pitch;
		T Yaw;
		T Roll;

		static const TRotator<T> ZeroRotator;

		// Leaves the angles uninitialised, like the engine.
		TRotator() = default;
		explicit constexpr TRotator(T InF) : Pitch(InF), Yaw(InF), Roll(InF) {}
		constexpr TRotator(T InPitch, T InYaw, T InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
		explicit constexpr TRotator(EForceInit) : Pitch(0), Yaw(0), Roll(0) {}
		explicit TRotator(const TQuat<T>& Quat) { *this = Quat.Rotator(); }

		// Excluding the same type leaves same-precision copies to the implicit copy constructor;
		// converting precision has to be written out.
		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit constexpr TRotator(const TRotator<FArg>& From) : Pitch((T)From.Pitch), Yaw((T)From.Yaw), Roll((T)From.Roll) {}

		TRotator<T> operator+(const TRotator<T>& R) const { return TRotator<T>(Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll); }
		TRotator<T> operator-(const TRotator<T>& R) const { return TRotator<T>(Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll); }
		TRotator<T>& operator+=(const TRotator<T>& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
		TRotator<T>& operator-=(const TRotator<T>& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }

		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TRotator<T> operator*(FArg Scale) const { return TRotator<T>(Pitch * (T)Scale, Yaw * (T)Scale, Roll * (T)Scale); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TRotator<T>& operator*=(FArg Scale) { Pitch *= (T)Scale; Yaw *= (T)Scale; Roll *= (T)Scale; return *this; }

		// Compares the raw angles exactly, so 0 and 360 differ here although Equals and IsZero
		// treat them alike.
		bool operator==(const TRotator<T>& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }
		bool operator!=(const TRotator<T>& V) const { return !(*this == V); }

		// Angles are compared after normalisation, so 0 and 360 are equal.
		bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance
				&& FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance
				&& FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
		}

		bool IsZero() const { return ClampAxis(Pitch) == 0 && ClampAxis(Yaw) == 0 && ClampAxis(Roll) == 0; }

		bool Equals(const TRotator<T>& R, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			// The difference is normalised, not the operands, so 359 against 1 gives 358, then -2,
			// a distance of 2. Angles are compared, not orientations: the result of
			// GetEquivalentRotator does not compare equal to its source.
			return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance
				&& FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance
				&& FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
		}

		// Changes this rotator in place and returns a copy of the result, so chained calls would
		// act on the copy.
		TRotator<T> Add(T DeltaPitch, T DeltaYaw, T DeltaRoll)
		{
			Yaw += DeltaYaw;
			Pitch += DeltaPitch;
			Roll += DeltaRoll;
			return *this;
		}

		// The rotation that undoes this one (not the negated angles, which undo it only about one axis).
		TRotator<T> GetInverse() const;

		TRotator<T> GridSnap(const TRotator<T>& RotGrid) const
		{
			return TRotator<T>(FMath::GridSnap(Pitch, RotGrid.Pitch), FMath::GridSnap(Yaw, RotGrid.Yaw), FMath::GridSnap(Roll, RotGrid.Roll));
		}

		// The direction +X turns into.
		TVector<T> Vector() const
		{
			// Dropping whole turns first keeps the argument of SinCos small; the direction stays
			// the same because sine and cosine repeat every 360 degrees. Roll is left out because
			// it turns about X itself.
			const T PitchNoWinding = FMath::Fmod(Pitch, (T)360);
			const T YawNoWinding = FMath::Fmod(Yaw, (T)360);
			T CP, SP, CY, SY;
			FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(PitchNoWinding));
			FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(YawNoWinding));
			return TVector<T>(CP * CY, CP * SY, SP);
		}

		TQuat<T> Quaternion() const
		{
			// Converts degrees to radians and halves them in one factor, as quaternions use half
			// angles: 90 degrees becomes pi/4.
			const T RadsDividedBy2 = (T)(UE_DOUBLE_PI / 360.0);
			const T PitchNoWinding = FMath::Fmod(Pitch, (T)360);
			const T YawNoWinding = FMath::Fmod(Yaw, (T)360);
			const T RollNoWinding = FMath::Fmod(Roll, (T)360);
			T SP, SY, SR;
			T CP, CY, CR;
			FMath::SinCos(&SP, &CP, PitchNoWinding * RadsDividedBy2);
			FMath::SinCos(&SY, &CY, YawNoWinding * RadsDividedBy2);
			FMath::SinCos(&SR, &CR, RollNoWinding * RadsDividedBy2);
			// Pitch alone gives (0, -SP, 0, CP) and roll alone (-SR, 0, 0, CR). The minus signs
			// come from the direction in which positive pitch and roll turn; yaw alone gives (0,
			// 0, SY, CY).
			return TQuat<T>(
				CR * SP * SY - SR * CP * CY,
				-CR * SP * CY - SR * CP * SY,
				CR * CP * SY - SR * SP * CY,
				CR * CP * CY + SR * SP * SY);
		}

		// (Roll, Pitch, Yaw) as X, Y, Z.
		TVector<T> Euler() const { return TVector<T>(Roll, Pitch, Yaw); }
		static TRotator<T> MakeFromEuler(const TVector<T>& Euler) { return TRotator<T>(Euler.Y, Euler.Z, Euler.X); }

		TVector<T> RotateVector(const TVector<T>& V) const;
		TVector<T> UnrotateVector(const TVector<T>& V) const;

		// Every angle in [0, 360).
		TRotator<T> Clamp() const { return TRotator<T>(ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)); }
		TRotator<T> GetDenormalized() const { return Clamp(); }

		// Every angle in (-180, 180].
		TRotator<T> GetNormalized() const
		{
			TRotator<T> Rot = *this;
			Rot.Normalize();
			return Rot;
		}

		void Normalize()
		{
			Pitch = NormalizeAxis(Pitch);
			Yaw = NormalizeAxis(Yaw);
			Roll = NormalizeAxis(Roll);
		}

		T GetComponentForAxis(EAxis::Type Axis) const
		{
			switch (Axis)
			{
			case EAxis::X:
				return Roll;
			case EAxis::Y:
				return Pitch;
			case EAxis::Z:
				return Yaw;
			default:
				return 0;
			}
		}

		void SetComponentForAxis(EAxis::Type Axis, T Component)
		{
			switch (Axis)
			{
			case EAxis::X:
				Roll = Component;
				break;
			case EAxis::Y:
				Pitch = Component;
				break;
			case EAxis::Z:
				Yaw = Component;
				break;
			default:
				break;
			}
		}

		// Splits into whole turns (multiples of 360) and a remainder in (-180, 180].
		void GetWindingAndRemainder(TRotator<T>& Winding, TRotator<T>& Remainder) const
		{
			// The remainder is written before the winding is derived from it, so Remainder must
			// not be this same rotator, or the winding would come out as 0. Yaw 190 splits into
			// remainder -170 and winding 360.
			Remainder.Yaw = NormalizeAxis(Yaw);
			Winding.Yaw = Yaw - Remainder.Yaw;
			Remainder.Pitch = NormalizeAxis(Pitch);
			Winding.Pitch = Pitch - Remainder.Pitch;
			Remainder.Roll = NormalizeAxis(Roll);
			Winding.Roll = Roll - Remainder.Roll;
		}

		T GetManhattanDistance(const TRotator<T>& Rotator) const
		{
			// Sums raw differences without wrapping: yaw 359 and yaw 1 are 358 apart here.
			return FMath::Abs(Yaw - Rotator.Yaw) + FMath::Abs(Pitch - Rotator.Pitch) + FMath::Abs(Roll - Rotator.Roll);
		}

		// The other rotator with the same orientation.
		TRotator<T> GetEquivalentRotator() const { return TRotator<T>((T)180 - Pitch, Yaw + (T)180, Roll + (T)180); }

		void SetClosestToMe(TRotator<T>& MakeClosest) const
		{
			TRotator<T> OtherChoice = MakeClosest.GetEquivalentRotator();
			const T FirstDiff = GetManhattanDistance(MakeClosest);
			const T SecondDiff = GetManhattanDistance(OtherChoice);
			// Rewrites MakeClosest only when the other form is strictly nearer; a tie keeps the
			// caller's angles. Against (100, 180, 180), the input (80, 0, 0) is 380 away but its
			// equivalent (100, 180, 180) is 0 away, so it is replaced.
			if (SecondDiff < FirstDiff)
			{
				MakeClosest = OtherChoice;
			}
		}

		// Infinite angles are reported too, not just NaN.
		bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

		// [0, 360).
		static T ClampAxis(T Angle)
		{
			// Fmod keeps the sign of its input, so a negative angle needs one turn added: -450
			// becomes -90, then 270.
			Angle = FMath::Fmod(Angle, (T)360);
			if (Angle < (T)0)
			{
				Angle += (T)360;
			}
			return Angle;
		}

		// (-180, 180].
		static T NormalizeAxis(T Angle)
		{
			// Clamping first means that one subtraction is enough. 270 becomes -90, while -180 is
			// first clamped to 180 and stays there.
			Angle = ClampAxis(Angle);
			if (Angle > (T)180)
			{
				Angle -= (T)360;
			}
			return Angle;
		}

		// Divides the circle into 256 steps of about 1.4 degrees. The mask wraps the value, so 360
		// gives 256 and then 0, and -90 gives -64 and then 192, which decompresses to 270.
		static uint8 CompressAxisToByte(T Angle) { return (uint8)(FMath::RoundToInt(Angle * (T)256 / (T)360) & 0xFF); }
		static T DecompressAxisFromByte(uint8 Angle) { return (T)Angle * (T)360 / (T)256; }
		static uint16 CompressAxisToShort(T Angle) { return (uint16)(FMath::RoundToInt(Angle * (T)65536 / (T)360) & 0xFFFF); }
		static T DecompressAxisFromShort(uint16 Angle) { return (T)Angle * (T)360 / (T)65536; }
	};

	template<typename T> const TRotator<T> TRotator<T>::ZeroRotator(0, 0, 0);

	template<typename T, typename FArg> requires std::is_arithmetic_v<FArg>
	inline TRotator<T> operator*(FArg Scale, const TRotator<T>& R)
	{
		return R.operator*(Scale);
	}

	template<typename T>
	TRotator<T> TRotator<T>::GetInverse() const
	{
		// The returned angles may look unrelated to the originals, because the inverse has to undo
		// yaw first and is then expressed again in roll, pitch, yaw order.
		return Quaternion().Inverse().Rotator();
	}

	template<typename T>
	TVector<T> TRotator<T>::RotateVector(const TVector<T>& V) const
	{
		return TVector<T>(TRotationMatrix<T>(*this).TransformVector(V));
	}

	template<typename T>
	TVector<T> TRotator<T>::UnrotateVector(const TVector<T>& V) const
	{
		// The matrix is a pure rotation without scale, so its transpose is its inverse.
		return TVector<T>(TRotationMatrix<T>(*this).GetTransposed().TransformVector(V));
	}

	template<typename T>
	TRotator<T> TVector<T>::ToOrientationRotator() const
	{
		TRotator<T> R;
		R.Yaw = FMath::RadiansToDegrees(FMath::Atan2(Y, X));
		// Measuring Z against the horizontal length keeps pitch within -90 to 90 and leaves the
		// heading to yaw. (1, 1, 0) gives yaw 45 and pitch 0; (0, 0, 1) gives pitch 90.
		R.Pitch = FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)));
		// A direction does not determine the turn about itself, so roll is set to 0.
		R.Roll = 0;
		return R;
	}

	template<typename T>
	TRotator<T> TVector<T>::Rotation() const
	{
		return ToOrientationRotator();
	}

	template<typename T>
	TRotator<T> TVector4<T>::ToOrientationRotator() const
	{
		return TVector<T>(X, Y, Z).ToOrientationRotator();
	}

	template<typename T>
	TRotator<T> TVector4<T>::Rotation() const
	{
		return ToOrientationRotator();
	}
}

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
