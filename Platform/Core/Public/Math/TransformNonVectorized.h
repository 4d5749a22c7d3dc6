/*
 * Holds a rotation, a translation and a per-axis scale, and composes, inverts, blends and applies
 * them without building a matrix in the usual case. Points are scaled, rotated and then moved; the
 * inverse functions undo those steps in reverse. A rotation with a single per-axis scale cannot
 * express skew, so combining a rotated transform with a non-uniform scale can be approximate.
 * Multiply and GetRelativeTransform switch to matrices when a scale is negative, and both then
 * finish in ConstructTransformFromMatrixWithDesiredScale. Most operations expect a unit
 * quaternion; weighted sums break that until NormalizeRotation is called.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Matrix.h"
#include "Math/QuatRotationTranslationMatrix.h"

namespace UE::Math
{
	// Rotation, translation and per-axis scale. A point p maps to Rotation * (Scale3D * p) +
	// Translation; A * B applies A first, then B (the opposite of quaternion products).
	template<typename T>
	struct alignas(16) TTransform
	{
		static_assert(std::is_floating_point_v<T>, "T must be floating point");

		using FReal = T;

	protected:
		// Expected to be unit length wherever it rotates something or is inverted. The
		// constructors and setters that take a quaternion store it as given, so normalising is up
		// to the caller.
		TQuat<T> Rotation;
		TVector<T> Translation;
		// Components may be zero or negative. Zero collapses an axis, and an odd number of
		// negative ones mirrors.
		TVector<T> Scale3D;

	public:
		static const TTransform<T> Identity;

		constexpr TTransform() : Rotation(0, 0, 0, 1), Translation(0, 0, 0), Scale3D(1, 1, 1) {}
		// Assigns no values itself, so set the rotation, translation and scale before reading
		// them.
		explicit TTransform(ENoInit) {}
		explicit constexpr TTransform(const TVector<T>& InTranslation) : Rotation(0, 0, 0, 1), Translation(InTranslation), Scale3D(1, 1, 1) {}
		explicit constexpr TTransform(const TQuat<T>& InRotation) : Rotation(InRotation), Translation(0, 0, 0), Scale3D(1, 1, 1) {}
		explicit TTransform(const TRotator<T>& InRotation) : Rotation(InRotation), Translation(0, 0, 0), Scale3D(1, 1, 1) {}

		constexpr TTransform(const TQuat<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D = TVector<T>(1, 1, 1))
			: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
		{
		}

		TTransform(const TRotator<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D = TVector<T>(1, 1, 1))
			: Rotation(InRotation), Translation(InTranslation), Scale3D(InScale3D)
		{
		}

		// Keeps the matrix's scale; a mirroring matrix comes back with the sign on X.
		explicit TTransform(const TMatrix<T>& InMatrix) { SetFromMatrix(InMatrix); }

		// The axes become matrix rows, so their lengths end up in Scale3D and their directions in
		// Rotation.
		TTransform(const TVector<T>& InX, const TVector<T>& InY, const TVector<T>& InZ, const TVector<T>& InTranslation)
		{
			SetFromMatrix(TMatrix<T>(InX, InY, InZ, InTranslation));
		}

		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit TTransform(const TTransform<FArg>& From)
			: Rotation((TQuat<T>)From.GetRotation()), Translation((TVector<T>)From.GetTranslation()), Scale3D((TVector<T>)From.GetScale3D())
		{
		}

		// The matrix rows are the scaled, rotated axes and row 3 the translation.
		TMatrix<T> ToMatrixWithScale() const
		{
			TMatrix<T> OutMatrix;
			OutMatrix.M[3][0] = Translation.X;
			OutMatrix.M[3][1] = Translation.Y;
			OutMatrix.M[3][2] = Translation.Z;

			const T X2 = Rotation.X + Rotation.X;
			const T Y2 = Rotation.Y + Rotation.Y;
			const T Z2 = Rotation.Z + Rotation.Z;
			{
				const T XX2 = Rotation.X * X2;
				const T YY2 = Rotation.Y * Y2;
				const T ZZ2 = Rotation.Z * Z2;
				// Each row takes one scale component, since scale acts before rotation. A 90
				// degree turn about Z with Scale3D.X = 2 gives row 0 = (0, 2, 0). The terms assume
				// a unit quaternion, as its length is not divided out.
				OutMatrix.M[0][0] = ((T)1 - (YY2 + ZZ2)) * Scale3D.X;
				OutMatrix.M[1][1] = ((T)1 - (XX2 + ZZ2)) * Scale3D.Y;
				OutMatrix.M[2][2] = ((T)1 - (XX2 + YY2)) * Scale3D.Z;
			}
			{
				const T YZ2 = Rotation.Y * Z2;
				const T WX2 = Rotation.W * X2;
				OutMatrix.M[2][1] = (YZ2 - WX2) * Scale3D.Z;
				OutMatrix.M[1][2] = (YZ2 + WX2) * Scale3D.Y;
			}
			{
				const T XY2 = Rotation.X * Y2;
				const T WZ2 = Rotation.W * Z2;
				OutMatrix.M[1][0] = (XY2 - WZ2) * Scale3D.Y;
				OutMatrix.M[0][1] = (XY2 + WZ2) * Scale3D.X;
			}
			{
				const T XZ2 = Rotation.X * Z2;
				const T WY2 = Rotation.W * Y2;
				OutMatrix.M[2][0] = (XZ2 + WY2) * Scale3D.Z;
				OutMatrix.M[0][2] = (XZ2 - WY2) * Scale3D.X;
			}
			OutMatrix.M[0][3] = 0;
			OutMatrix.M[1][3] = 0;
			OutMatrix.M[2][3] = 0;
			OutMatrix.M[3][3] = 1;
			return OutMatrix;
		}

		TMatrix<T> ToMatrixNoScale() const
		{
			// Replacing the scale by 1 also drops negative signs, so the matrix does not mirror.
			TTransform<T> NoScale(Rotation, Translation, TVector<T>(1, 1, 1));
			return NoScale.ToMatrixWithScale();
		}

		// Inverts the full matrix, so it can hold the skew that arises from undoing a rotated
		// non-uniform scale, which Inverse() cannot store.
		TMatrix<T> ToInverseMatrixWithScale() const { return ToMatrixWithScale().Inverse(); }

		// Exact only for uniform scale: a rotated non-uniform scale has no inverse of this form.
		TTransform<T> Inverse() const
		{
			const TQuat<T> InvRotation = Rotation.Inverse();
			const TVector<T> InvScale3D = GetSafeScaleReciprocal(Scale3D);
			// The inverse scales and rotates before it moves, so the negated translation has to go
			// through both steps. Scale 2 with translation (4, 0, 0) gives inverse scale 0.5 and
			// translation (-2, 0, 0): x = 1 maps to 6, and 0.5 * 6 - 2 is 1 again.
			const TVector<T> InvTranslation = InvRotation * (InvScale3D * -Translation);
			return TTransform<T>(InvRotation, InvTranslation, InvScale3D);
		}

		void Blend(const TTransform<T>& Atom1, const TTransform<T>& Atom2, T Alpha)
		{
			const T ZeroAnimWeightThresh = (T)0.00001;
			// Weights at or beyond either end copy that input unchanged, so Alpha outside 0 to 1
			// does not extrapolate and the copied rotation is not renormalised.
			if (Alpha <= ZeroAnimWeightThresh)
			{
				*this = Atom1;
			}
			else if (Alpha >= (T)1 - ZeroAnimWeightThresh)
			{
				*this = Atom2;
			}
			else
			{
				// Interpolating quaternion components shortens the result, so it has to be
				// normalised before it can serve as a rotation.
				Rotation = TQuat<T>::FastLerp(Atom1.Rotation, Atom2.Rotation, Alpha);
				Rotation.Normalize();
				// Alpha 0.25 between x = 0 and x = 8 gives 2; scale is interpolated in the same
				// linear way.
				Translation = Atom1.Translation + (Atom2.Translation - Atom1.Translation) * Alpha;
				Scale3D = Atom1.Scale3D + (Atom2.Scale3D - Atom1.Scale3D) * Alpha;
			}
		}

		void BlendWith(const TTransform<T>& OtherAtom, T Alpha)
		{
			const TTransform<T> Self = *this;
			Blend(Self, OtherAtom, Alpha);
		}

		// Component-wise; for accumulating weighted transforms.
		TTransform<T> operator+(const TTransform<T>& Atom) const
		{
			// The summed quaternion is generally not unit length; call NormalizeRotation once
			// accumulation is finished. Quaternion signs are not aligned here, so inputs holding q
			// and -q cancel although they mean the same rotation.
			return TTransform<T>(Rotation + Atom.Rotation, Translation + Atom.Translation, Scale3D + Atom.Scale3D);
		}

		TTransform<T>& operator+=(const TTransform<T>& Atom)
		{
			Translation += Atom.Translation;
			Rotation += Atom.Rotation;
			Scale3D += Atom.Scale3D;
			return *this;
		}

		// Mult is a weight on the rotation, translation and scale together, meant to go with
		// operator+. To resize a transform, use GetScaled.
		TTransform<T> operator*(T Mult) const { return TTransform<T>(Rotation * Mult, Translation * Mult, Scale3D * Mult); }

		TTransform<T>& operator*=(T Mult)
		{
			Translation *= Mult;
			Rotation *= Mult;
			Scale3D *= Mult;
			return *this;
		}

		// This first, then Other.
		TTransform<T> operator*(const TTransform<T>& Other) const
		{
			TTransform<T> Output;
			Multiply(&Output, this, &Other);
			return Output;
		}

		void operator*=(const TTransform<T>& Other) { Multiply(this, this, &Other); }

		TTransform<T> operator*(const TQuat<T>& Other) const
		{
			TTransform<T> Output;
			// Wrapping the quaternion in a transform makes Other act after this one, so the
			// translation is turned as well. ConcatenateRotation, in contrast, leaves the
			// translation alone.
			const TTransform<T> OtherTransform(Other, TVector<T>(0, 0, 0), TVector<T>(1, 1, 1));
			Multiply(&Output, this, &OtherTransform);
			return Output;
		}

		void operator*=(const TQuat<T>& Other)
		{
			const TTransform<T> OtherTransform(Other, TVector<T>(0, 0, 0), TVector<T>(1, 1, 1));
			Multiply(this, this, &OtherTransform);
		}

		static bool AnyHasNegativeScale(const TVector<T>& InScale3D, const TVector<T>& InOtherScale3D)
		{
			// The comparisons are strict, so a zero scale stays on the quaternion path.
			return InScale3D.X < 0 || InScale3D.Y < 0 || InScale3D.Z < 0
				|| InOtherScale3D.X < 0 || InOtherScale3D.Y < 0 || InOtherScale3D.Z < 0;
		}

		// A component at or below the tolerance in magnitude gets 0, not infinity.
		static TVector<T> GetSafeScaleReciprocal(const TVector<T>& InScale, FReal Tolerance = UE_SMALL_NUMBER)
		{
			TVector<T> SafeReciprocalScale;
			// Scale (2, 0, 4) gives (0.5, 0, 0.25), so a collapsed axis stays collapsed instead of
			// spreading infinities.
			SafeReciprocalScale.X = (FMath::Abs(InScale.X) <= Tolerance) ? (T)0 : (T)1 / InScale.X;
			SafeReciprocalScale.Y = (FMath::Abs(InScale.Y) <= Tolerance) ? (T)0 : (T)1 / InScale.Y;
			SafeReciprocalScale.Z = (FMath::Abs(InScale.Z) <= Tolerance) ? (T)0 : (T)1 / InScale.Z;
			return SafeReciprocalScale;
		}

		// A first, then B. Out may alias either operand. With a negative scale the product goes
		// through the matrices: the result keeps the scale A.S * B.S and takes its rotation from the
		// product with that scale's signs divided out.
		static void Multiply(TTransform<T>* OutTransform, const TTransform<T>* A, const TTransform<T>* B)
		{
			// Quaternions cannot simply be multiplied across a mirror, as it reverses the sense of
			// the turn before it. With A yawed by 90 and B scaled by (-1, 1, 1), the matrix path
			// yields yaw -90 with scale (-1, 1, 1), where the plain product would keep yaw 90.
			if (AnyHasNegativeScale(A->Scale3D, B->Scale3D))
			{
				MultiplyUsingMatrixWithScale(OutTransform, A, B);
				return;
			}
			// All three results are computed into locals before any write, which is what lets
			// OutTransform be A or B. The right-hand quaternion acts first, hence B on the left.
			const TQuat<T> OutRotation = B->Rotation * A->Rotation;
			const TVector<T> OutScale3D = A->Scale3D * B->Scale3D;
			// A's translation is mapped like a point through B. (1, 0, 0) through scale 2, a 90
			// degree yaw and translation (0, 0, 5) becomes (2, 0, 0), then (0, 2, 0), then (0, 2,
			// 5).
			const TVector<T> OutTranslation = B->Rotation * (B->Scale3D * A->Translation) + B->Translation;
			OutTransform->Rotation = OutRotation;
			OutTransform->Scale3D = OutScale3D;
			OutTransform->Translation = OutTranslation;
		}

		void ScaleTranslation(const TVector<T>& InScale3D) { Translation *= InScale3D; }
		void ScaleTranslation(const FReal& Scale) { Translation *= Scale; }

		void RemoveScaling(FReal Tolerance = UE_SMALL_NUMBER)
		{
			// Negative components become 1 as well, so mirroring is lost along with the size.
			Scale3D = TVector<T>(1, 1, 1);
			Rotation.Normalize(Tolerance);
		}

		// Uses magnitudes, so a scale of (-3, 1, 2) reports 3.
		T GetMaximumAxisScale() const { return Scale3D.GetAbsMax(); }
		T GetMinimumAxisScale() const { return Scale3D.GetAbsMin(); }

		// This * Other^-1: this transform expressed relative to Other.
		TTransform<T> GetRelativeTransform(const TTransform<T>& Other) const
		{
			TTransform<T> Result;
			if (AnyHasNegativeScale(Scale3D, Other.GetScale3D()))
			{
				GetRelativeTransformUsingMatrixWithScale(&Result, this, &Other);
				return Result;
			}
			const TVector<T> SafeRecipScale3D = GetSafeScaleReciprocal(Other.Scale3D, UE_SMALL_NUMBER);
			Result.Scale3D = Scale3D * SafeRecipScale3D;
			// The inverse used below relies on a unit quaternion, so on this path an unnormalised
			// Other yields Identity, discarding the scale already computed.
			if (!Other.Rotation.IsNormalized())
			{
				return TTransform<T>::Identity;
			}
			const TQuat<T> InverseRot = Other.Rotation.Inverse();
			Result.Rotation = InverseRot * Rotation;
			// Undoes Other in reverse order: its move, its rotation, then its scale. With Other at
			// x = 10 and scale 2, a transform at x = 14 is at 2 relative to it.
			Result.Translation = (InverseRot * (Translation - Other.Translation)) * SafeRecipScale3D;
			return Result;
		}

		// This^-1 * Other.
		TTransform<T> GetRelativeTransformReverse(const TTransform<T>& Other) const
		{
			TTransform<T> Result;
			const TVector<T> SafeRecipScale3D = GetSafeScaleReciprocal(Scale3D);
			Result.Scale3D = Other.Scale3D * SafeRecipScale3D;
			Result.Rotation = Other.Rotation * Rotation.Inverse();
			// With uniform scale, this makes the result carry this transform's origin onto
			// Other's. From x = 4 at scale 1 to x = 10 at scale 2, the scale is 2 and the
			// translation 10 - 2 * 4 = 2, so 4 maps to 10.
			Result.Translation = Other.Translation - Result.Scale3D * (Result.Rotation * Translation);
			return Result;
		}

		void SetToRelativeTransform(const TTransform<T>& ParentTransform)
		{
			// Uses the component formulas of GetRelativeTransform in place, without its matrix
			// branch or Identity fallback. The parent therefore needs a unit rotation, and neither
			// scale should be negative.
			const TVector<T> SafeRecipScale3D = GetSafeScaleReciprocal(ParentTransform.Scale3D, UE_SMALL_NUMBER);
			const TQuat<T> InverseRot = ParentTransform.Rotation.Inverse();
			Scale3D *= SafeRecipScale3D;
			Translation = (InverseRot * (Translation - ParentTransform.Translation)) * SafeRecipScale3D;
			Rotation = InverseRot * Rotation;
		}

		// W must be 0 (a direction) or 1 (a point).
		TVector4<T> TransformFVector4(const TVector4<T>& V) const
		{
			TVector4<T> Transform(Rotation.RotateVector(Scale3D * TVector<T>(V)), (T)0);
			// The result starts with W = 0, and adding the translation with W = 1 turns it into a
			// point. The test is exact, so any other W is handled as a direction and returns with
			// W = 0.
			if (V.W == (T)1)
			{
				Transform += TVector4<T>(Translation, (T)1);
			}
			return Transform;
		}

		TVector4<T> TransformFVector4NoScale(const TVector4<T>& V) const
		{
			TVector4<T> Transform(Rotation.RotateVector(TVector<T>(V)), (T)0);
			if (V.W == (T)1)
			{
				Transform += TVector4<T>(Translation, (T)1);
			}
			return Transform;
		}

		TVector<T> TransformPosition(const TVector<T>& V) const { return Rotation.RotateVector(Scale3D * V) + Translation; }
		TVector<T> TransformPositionNoScale(const TVector<T>& V) const { return Rotation.RotateVector(V) + Translation; }
		TVector<T> TransformVector(const TVector<T>& V) const { return Rotation.RotateVector(Scale3D * V); }
		TVector<T> TransformVectorNoScale(const TVector<T>& V) const { return Rotation.RotateVector(V); }

		// A zero scale axis maps to 0 on that axis instead of dividing by zero.
		TVector<T> InverseTransformPosition(const TVector<T>& V) const
		{
			// Reverses TransformPosition step by step, dividing by the scale last. That stays
			// right for a rotated non-uniform scale, where applying Inverse() to the point need
			// not. With translation (1, 0, 0) and scale 2, x = 5 gives 2.
			return Rotation.UnrotateVector(V - Translation) * GetSafeScaleReciprocal(Scale3D);
		}

		TVector<T> InverseTransformPositionNoScale(const TVector<T>& V) const { return Rotation.UnrotateVector(V - Translation); }

		TVector<T> InverseTransformVector(const TVector<T>& V) const
		{
			return Rotation.UnrotateVector(V) * GetSafeScaleReciprocal(Scale3D);
		}

		TVector<T> InverseTransformVectorNoScale(const TVector<T>& V) const { return Rotation.UnrotateVector(V); }

		// Takes Q from this transform's local space to its parent space, ignoring scale and any
		// mirroring it carries; InverseTransformRotation goes the other way.
		TQuat<T> TransformRotation(const TQuat<T>& Q) const { return GetRotation() * Q; }
		TQuat<T> InverseTransformRotation(const TQuat<T>& Q) const { return GetRotation().Inverse() * Q; }

		TTransform<T> GetScaled(T Scale) const
		{
			TTransform<T> A(*this);
			// Only the scale changes; the translation keeps its length, unlike with operator*(T).
			A.Scale3D *= Scale;
			return A;
		}

		TTransform<T> GetScaled(TVector<T> Scale) const
		{
			TTransform<T> A(*this);
			A.Scale3D *= Scale;
			return A;
		}

		TVector<T> GetScaledAxis(EAxis::Type InAxis) const
		{
			switch (InAxis)
			{
			case EAxis::X:
				return TransformVector(TVector<T>(1, 0, 0));
			case EAxis::Y:
				return TransformVector(TVector<T>(0, 1, 0));
			// Anything other than X or Y ends up here, so a value that names no axis returns the Z
			// axis.
			default:
				return TransformVector(TVector<T>(0, 0, 1));
			}
		}

		TVector<T> GetUnitAxis(EAxis::Type InAxis) const
		{
			switch (InAxis)
			{
			case EAxis::X:
				return TransformVectorNoScale(TVector<T>(1, 0, 0));
			case EAxis::Y:
				return TransformVectorNoScale(TVector<T>(0, 1, 0));
			default:
				return TransformVectorNoScale(TVector<T>(0, 0, 1));
			}
		}

		void Mirror(EAxis::Type MirrorAxis, EAxis::Type FlipAxis)
		{
			TMatrix<T> M = ToMatrixWithScale();
			M.Mirror(MirrorAxis, FlipAxis);
			// A quaternion cannot hold a reflection, so the mirrored matrix is split again. If it
			// mirrors, the negative sign lands on Scale3D.X, whichever axis was asked for.
			SetFromMatrix(M);
		}

		TVector<T> GetLocation() const { return GetTranslation(); }
		TRotator<T> Rotator() const { return Rotation.Rotator(); }
		// The determinant of the scale; negative for a mirroring transform.
		T GetDeterminant() const { return Scale3D.X * Scale3D.Y * Scale3D.Z; }
		void SetLocation(const TVector<T>& Origin) { Translation = Origin; }

		bool ContainsNaN() const { return Translation.ContainsNaN() || Rotation.ContainsNaN() || Scale3D.ContainsNaN(); }
		// Zero or negative scale still counts as valid; only finite components and a unit rotation
		// are checked.
		bool IsValid() const { return !ContainsNaN() && Rotation.IsNormalized(); }

		static bool AreRotationsEqual(const TTransform<T>& A, const TTransform<T>& B, FReal Tolerance = UE_KINDA_SMALL_NUMBER)
		{
			return A.Rotation.Equals(B.Rotation, Tolerance);
		}
		static bool AreTranslationsEqual(const TTransform<T>& A, const TTransform<T>& B, FReal Tolerance = UE_KINDA_SMALL_NUMBER)
		{
			return A.Translation.Equals(B.Translation, Tolerance);
		}
		static bool AreScale3DsEqual(const TTransform<T>& A, const TTransform<T>& B, FReal Tolerance = UE_KINDA_SMALL_NUMBER)
		{
			return A.Scale3D.Equals(B.Scale3D, Tolerance);
		}

		// Rotations match with either quaternion sign.
		bool RotationEquals(const TTransform<T>& Other, FReal Tolerance = UE_KINDA_SMALL_NUMBER) const { return AreRotationsEqual(*this, Other, Tolerance); }
		bool TranslationEquals(const TTransform<T>& Other, FReal Tolerance = UE_KINDA_SMALL_NUMBER) const { return AreTranslationsEqual(*this, Other, Tolerance); }
		bool Scale3DEquals(const TTransform<T>& Other, FReal Tolerance = UE_KINDA_SMALL_NUMBER) const { return AreScale3DsEqual(*this, Other, Tolerance); }
		bool Equals(const TTransform<T>& Other, FReal Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance) && Scale3DEquals(Other, Tolerance);
		}
		bool EqualsNoScale(const TTransform<T>& Other, FReal Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return RotationEquals(Other, Tolerance) && TranslationEquals(Other, Tolerance);
		}
		bool Identical(const TTransform<T>* Other, uint32 PortFlags) const
		{
			(void)PortFlags;
			// Compares without a tolerance and dereferences Other directly, so it must not be
			// null. PortFlags has no effect.
			return Rotation == Other->Rotation && Translation == Other->Translation && Scale3D == Other->Scale3D;
		}

		void SetComponents(const TQuat<T>& InRotation, const TVector<T>& InTranslation, const TVector<T>& InScale3D)
		{
			Rotation = InRotation;
			Translation = InTranslation;
			Scale3D = InScale3D;
		}

		void SetIdentity()
		{
			Rotation = TQuat<T>(0, 0, 0, 1);
			Translation = TVector<T>(0, 0, 0);
			Scale3D = TVector<T>(1, 1, 1);
		}

		void SetIdentityZeroScale()
		{
			Rotation = TQuat<T>(0, 0, 0, 1);
			Translation = TVector<T>(0, 0, 0);
			// With zero scale and no translation, all points map to the origin. The rotation is
			// still the identity, so this is not the neutral start for operator+.
			Scale3D = TVector<T>(0, 0, 0);
		}

		void MultiplyScale3D(const TVector<T>& Scale3DMultiplier) { Scale3D *= Scale3DMultiplier; }
		void SetTranslation(const TVector<T>& NewTranslation) { Translation = NewTranslation; }
		void CopyTranslation(const TTransform<T>& Other) { Translation = Other.Translation; }
		// DeltaRotation goes on the right, so it acts before the existing rotation, about the
		// local axes, and the translation is untouched.
		void ConcatenateRotation(const TQuat<T>& DeltaRotation) { Rotation = Rotation * DeltaRotation; }
		void AddToTranslation(const TVector<T>& DeltaTranslation) { Translation += DeltaTranslation; }
		static TVector<T> AddTranslations(const TTransform<T>& A, const TTransform<T>& B) { return A.Translation + B.Translation; }
		static TVector<T> SubtractTranslations(const TTransform<T>& A, const TTransform<T>& B) { return A.Translation - B.Translation; }
		void SetRotation(const TQuat<T>& NewRotation) { Rotation = NewRotation; }
		void CopyRotation(const TTransform<T>& Other) { Rotation = Other.Rotation; }
		void SetScale3D(const TVector<T>& NewScale3D) { Scale3D = NewScale3D; }
		void CopyScale3D(const TTransform<T>& Other) { Scale3D = Other.Scale3D; }

		void SetTranslationAndScale3D(const TVector<T>& NewTranslation, const TVector<T>& NewScale3D)
		{
			Translation = NewTranslation;
			Scale3D = NewScale3D;
		}

		void NormalizeRotation() { Rotation.Normalize(); }
		bool IsRotationNormalized() const { return Rotation.IsNormalized(); }

		TQuat<T> GetRotation() const { return Rotation; }
		TVector<T> GetTranslation() const { return Translation; }
		TVector<T> GetScale3D() const { return Scale3D; }

		void CopyRotationPart(const TTransform<T>& SrcBA)
		{
			// Copies the scale along with the rotation; only the translation keeps its value.
			Rotation = SrcBA.Rotation;
			Scale3D = SrcBA.Scale3D;
		}

		void CopyTranslationAndScale3D(const TTransform<T>& SrcBA)
		{
			Translation = SrcBA.Translation;
			Scale3D = SrcBA.Scale3D;
		}

		// Scale from the row lengths; a mirroring matrix puts the sign on X (which axis carries it
		// does not change how points map).
		void SetFromMatrix(const TMatrix<T>& InMatrix)
		{
			// Works on a copy because extracting the scale strips it from M, while the determinant
			// and origin are still read from the untouched input.
			TMatrix<T> M = InMatrix;
			Scale3D = M.ExtractScaling();
			// Row lengths carry no sign, so a mirror shows up only in the determinant.
			if (InMatrix.Determinant() < 0)
			{
				// Negating both the X scale and the X axis cancels out for points, and leaves M a
				// proper rotation that a quaternion can represent. Rows (1, 0, 0), (0, -1, 0), (0,
				// 0, 1) become scale (-1, 1, 1) with a 180 degree yaw, which still sends +Y to -Y.
				Scale3D.X *= (T)-1;
				M.SetAxis(0, -M.GetScaledAxis(EAxis::X));
			}
			Rotation = TQuat<T>(M);
			Translation = InMatrix.GetOrigin();
			Rotation.Normalize();
		}

	private:
		static void MultiplyUsingMatrixWithScale(TTransform<T>* OutTransform, const TTransform<T>* A, const TTransform<T>* B)
		{
			// The matrices provide the rotation and translation, while the scale is passed
			// separately because its signs cannot be recovered uniquely from the product.
			ConstructTransformFromMatrixWithDesiredScale(A->ToMatrixWithScale(), B->ToMatrixWithScale(), A->Scale3D * B->Scale3D, *OutTransform);
		}

		static void ConstructTransformFromMatrixWithDesiredScale(const TMatrix<T>& AMatrix, const TMatrix<T>& BMatrix, const TVector<T>& DesiredScale, TTransform<T>& OutTransform)
		{
			// The product gives the orientation and, scale included, the translation.
			TMatrix<T> M = AMatrix * BMatrix;
			// Removes the lengths from the axis rows but leaves row 3, so the origin read at the
			// end is still that of the full product.
			M.RemoveScaling();

			const TVector<T> SignedScale = DesiredScale.GetSignVector();
			// The rows still contain the signs of the desired scale. Multiplying by the same signs
			// takes them out, so that scaling by DesiredScale and then rotating does not apply
			// them twice.
			M.SetAxis(0, M.GetScaledAxis(EAxis::X) * SignedScale.X);
			M.SetAxis(1, M.GetScaledAxis(EAxis::Y) * SignedScale.Y);
			M.SetAxis(2, M.GetScaledAxis(EAxis::Z) * SignedScale.Z);

			// A zero scale axis on a mirrored transform loses the rotation (the matrix has no axis
			// to take it from), as in the engine.
			TQuat<T> OutRotation = TQuat<T>(M);
			OutRotation.Normalize();

			OutTransform.Scale3D = DesiredScale;
			OutTransform.Rotation = OutRotation;
			OutTransform.Translation = M.GetOrigin();
		}

		static void GetRelativeTransformUsingMatrixWithScale(TTransform<T>* OutTransform, const TTransform<T>* Base, const TTransform<T>* Relative)
		{
			const TMatrix<T> AM = Base->ToMatrixWithScale();
			const TMatrix<T> BM = Relative->ToMatrixWithScale();
			const TVector<T> SafeRecipScale3D = GetSafeScaleReciprocal(Relative->Scale3D, UE_SMALL_NUMBER);
			const TVector<T> DesiredScale3D = Base->Scale3D * SafeRecipScale3D;
			// Base times the inverse of Relative, using the true matrix inverse for orientation
			// and position. The stored scale is instead the per-axis quotient, with 0 where
			// Relative's scale is near zero.
			ConstructTransformFromMatrixWithDesiredScale(AM, BM.Inverse(), DesiredScale3D, *OutTransform);
		}
	};

	template<typename T>
	const TTransform<T> TTransform<T>::Identity(TQuat<T>(0, 0, 0, 1), TVector<T>(0, 0, 0), TVector<T>(1, 1, 1));
}
