/*
 * Gives the math templates their global names without pulling in their definitions, so a header
 * can use them in pointers, references and function declarations. A name stays an incomplete type
 * until its defining header is included; holding one by value, taking its size or reading a member
 * needs that header. The aliases are not new types: FVector and FVector3d both name
 * TVector<double>, so overloading a function on the two defines it twice, while FVector3f is a
 * different type. Because the global names are aliases, a hand-written "struct FVector;" at global
 * scope conflicts with them.
 */
#pragma once

#include "HAL/Platform.h"

namespace UE::Math
{
	// The parameter lists must match the definitions. A default template argument may be given
	// only once among the declarations of a template, so one added here could not be repeated in
	// the defining header.
	template<typename T> struct TVector;
	template<typename T> struct TVector2;
	template<typename T> struct TVector4;
	template<typename T> struct TQuat;
	template<typename T> struct TRotator;
	template<typename T> struct TMatrix;
	template<typename T> struct TPlane;
	template<typename T> struct TTransform;
	template<typename T> struct TBox;
	// The extent has its own scalar type, so it can differ in precision from the origin. The
	// aliases below pass the same type twice, which makes FBoxSphereBounds all double and
	// FBoxSphereBounds3f all float.
	template<typename T, typename TExtent> struct TBoxSphereBounds;
	template<typename T> struct TRotationMatrix;
	template<typename T> struct TRotationTranslationMatrix;
	template<typename T> struct TQuatRotationMatrix;
	template<typename T> struct TQuatRotationTranslationMatrix;
	template<typename T> struct TScaleMatrix;
	template<typename T> struct TTranslationMatrix;
	template<typename T> struct TScaleRotationTranslationMatrix;
}

// Double precision is the default ("large world coordinates"); the 3f/4f/44f names are the
// single-precision twins used by mesh data.
using FVector = UE::Math::TVector<double>;
using FVector3f = UE::Math::TVector<float>;
using FVector3d = UE::Math::TVector<double>;
using FVector2D = UE::Math::TVector2<double>;
using FVector2f = UE::Math::TVector2<float>;
using FVector2d = UE::Math::TVector2<double>;
using FVector4 = UE::Math::TVector4<double>;
using FVector4f = UE::Math::TVector4<float>;
using FVector4d = UE::Math::TVector4<double>;
using FQuat = UE::Math::TQuat<double>;
using FQuat4f = UE::Math::TQuat<float>;
using FQuat4d = UE::Math::TQuat<double>;
using FRotator = UE::Math::TRotator<double>;
using FRotator3f = UE::Math::TRotator<float>;
using FRotator3d = UE::Math::TRotator<double>;
using FMatrix = UE::Math::TMatrix<double>;
using FMatrix44f = UE::Math::TMatrix<float>;
using FMatrix44d = UE::Math::TMatrix<double>;
using FPlane = UE::Math::TPlane<double>;
using FPlane4f = UE::Math::TPlane<float>;
using FPlane4d = UE::Math::TPlane<double>;
using FTransform = UE::Math::TTransform<double>;
using FTransform3f = UE::Math::TTransform<float>;
using FTransform3d = UE::Math::TTransform<double>;
using FBox = UE::Math::TBox<double>;
using FBox3f = UE::Math::TBox<float>;
using FBox3d = UE::Math::TBox<double>;
using FBoxSphereBounds = UE::Math::TBoxSphereBounds<double, double>;
using FBoxSphereBounds3f = UE::Math::TBoxSphereBounds<float, float>;
using FBoxSphereBounds3d = UE::Math::TBoxSphereBounds<double, double>;
using FRotationMatrix = UE::Math::TRotationMatrix<double>;
using FRotationMatrix44f = UE::Math::TRotationMatrix<float>;
using FRotationMatrix44d = UE::Math::TRotationMatrix<double>;
using FRotationTranslationMatrix = UE::Math::TRotationTranslationMatrix<double>;
using FRotationTranslationMatrix44f = UE::Math::TRotationTranslationMatrix<float>;
using FRotationTranslationMatrix44d = UE::Math::TRotationTranslationMatrix<double>;
using FQuatRotationMatrix = UE::Math::TQuatRotationMatrix<double>;
using FQuatRotationMatrix44f = UE::Math::TQuatRotationMatrix<float>;
using FQuatRotationMatrix44d = UE::Math::TQuatRotationMatrix<double>;
using FQuatRotationTranslationMatrix = UE::Math::TQuatRotationTranslationMatrix<double>;
using FQuatRotationTranslationMatrix44f = UE::Math::TQuatRotationTranslationMatrix<float>;
using FQuatRotationTranslationMatrix44d = UE::Math::TQuatRotationTranslationMatrix<double>;
using FScaleMatrix = UE::Math::TScaleMatrix<double>;
using FScaleMatrix44f = UE::Math::TScaleMatrix<float>;
using FScaleMatrix44d = UE::Math::TScaleMatrix<double>;
using FTranslationMatrix = UE::Math::TTranslationMatrix<double>;
using FTranslationMatrix44f = UE::Math::TTranslationMatrix<float>;
using FTranslationMatrix44d = UE::Math::TTranslationMatrix<double>;
using FScaleRotationTranslationMatrix = UE::Math::TScaleRotationTranslationMatrix<double>;
using FScaleRotationTranslationMatrix44f = UE::Math::TScaleRotationTranslationMatrix<float>;
using FScaleRotationTranslationMatrix44d = UE::Math::TScaleRotationTranslationMatrix<double>;

// The colours are plain structs rather than templates, so they are declared directly under their
// global names and have no precision variants here.
struct FColor;
struct FLinearColor;
