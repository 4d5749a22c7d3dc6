/*
 * Holds colours as linear floats for arithmetic and as packed bytes for storage, and converts
 * between the two. Going from bytes to floats decodes the sRGB curve unless ReinterpretAsLinear or
 * FromPow22Color is chosen; going back, ToFColor can encode it, while Quantize and QuantizeRound
 * do not. Alpha is never curved. The HSV pair reuses FLinearColor's channels for hue, saturation
 * and value, so such a result must go through HSVToLinearRGB before it is used as a colour.
 */
#pragma once

#include <cmath>

#include "HAL/Platform.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

// FLinearColor names FColor in its signatures before that type is defined; the bodies that read
// its channels come after both types.
struct FColor;

// Linear-space colour, one float per channel.
struct FLinearColor
{
	float R;
	float G;
	float B;
	float A;

	// Only declared here because the type is still incomplete inside its own body; the constant
	// definitions follow FColor.
	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	FLinearColor() = default;
	explicit constexpr FLinearColor(EForceInit) : R(0), G(0), B(0), A(0) {}
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// Decodes the sRGB channels; alpha is linear.
	FLinearColor(const FColor& Color);
	// Three-component vectors carry no alpha, so the colour becomes opaque.
	explicit FLinearColor(const FVector3f& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(1.0f) {}
	explicit FLinearColor(const FVector3d& Vector) : R((float)Vector.X), G((float)Vector.Y), B((float)Vector.Z), A(1.0f) {}
	explicit FLinearColor(const FVector4f& Vector) : R(Vector.X), G(Vector.Y), B(Vector.Z), A(Vector.W) {}
	explicit FLinearColor(const FVector4d& Vector) : R((float)Vector.X), G((float)Vector.Y), B((float)Vector.Z), A((float)Vector.W) {}

	static FLinearColor FromSRGBColor(const FColor& Color);
	static FLinearColor FromPow22Color(const FColor& Color);

	// An index other than 0, 1 or 2 selects A; there is no range check.
	float& Component(int32 Index) { return Index == 0 ? R : (Index == 1 ? G : (Index == 2 ? B : A)); }
	float Component(int32 Index) const { return Index == 0 ? R : (Index == 1 ? G : (Index == 2 ? B : A)); }

	// The arithmetic operators treat alpha like the other channels, so adding two opaque colours
	// gives an alpha of 2. Nothing is clamped until GetClamped or a conversion to FColor.
	FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	FLinearColor& operator+=(const FLinearColor& C) { R += C.R; G += C.G; B += C.B; A += C.A; return *this; }
	FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	FLinearColor& operator-=(const FLinearColor& C) { R -= C.R; G -= C.G; B -= C.B; A -= C.A; return *this; }
	FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	FLinearColor& operator*=(const FLinearColor& C) { R *= C.R; G *= C.G; B *= C.B; A *= C.A; return *this; }
	FLinearColor operator*(float Scalar) const { return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar); }
	FLinearColor& operator*=(float Scalar) { R *= Scalar; G *= Scalar; B *= Scalar; A *= Scalar; return *this; }
	FLinearColor operator/(const FLinearColor& C) const { return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A); }
	FLinearColor operator/(float Scalar) const
	{
		// One division replaces four. A zero Scalar is not caught and yields infinities or NaN.
		const float InvScalar = 1.0f / Scalar;
		return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
	}

	bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	bool operator!=(const FLinearColor& C) const { return !(*this == C); }

	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// The comparison is strict, so Tolerance must be above zero for even identical colours to
		// match.
		return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance
			&& FMath::Abs(B - C.B) < Tolerance && FMath::Abs(A - C.A) < Tolerance;
	}

	FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax));
	}

	FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }

	// The weights add up to 1, so a grey keeps its own value as luminance. Alpha is ignored.
	float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	// Alpha takes part here and in GetMin: opaque black has a maximum of 1.
	float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	// Squaring removes the sign, so slightly negative channels pass as well; alpha is ignored.
	bool IsAlmostBlack() const { return FMath::Square(R) < UE_DELTA && FMath::Square(G) < UE_DELTA && FMath::Square(B) < UE_DELTA; }

	// With bSRGB the channels are encoded with the sRGB curve; alpha is always linear.
	FColor ToFColor(const bool bSRGB) const;
	FColor ToFColorSRGB() const;
	FColor Quantize() const;
	FColor QuantizeRound() const;

	// Hue in degrees in R, saturation in G, value in B.
	FLinearColor LinearRGBToHSV() const;
	FLinearColor HSVToLinearRGB() const;
};

inline FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
	return Color.operator*(Scalar);
}

// 8 bits per channel, stored B, G, R, A so that DWColor() is 0xAARRGGBB.
struct alignas(4) FColor
{
	// The member order fixes the memory layout, on which raw copies of the bytes depend. The
	// constructor still takes red first.
	uint8 B;
	uint8 G;
	uint8 R;
	uint8 A;

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;
	static const FColor Cyan;
	static const FColor Magenta;
	static const FColor Orange;
	static const FColor Purple;
	static const FColor Turquoise;
	static const FColor Silver;
	static const FColor Emerald;

	FColor() = default;
	explicit constexpr FColor(EForceInit) : B(0), G(0), R(0), A(0) {}
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	// Reverses DWColor: 0x80FF4020 unpacks to A 128, R 255, G 64 and B 32.
	explicit constexpr FColor(uint32 InColor)
		: B((uint8)(InColor & 0xFF)), G((uint8)((InColor >> 8) & 0xFF)), R((uint8)((InColor >> 16) & 0xFF)), A((uint8)((InColor >> 24) & 0xFF))
	{
	}

	constexpr uint32 DWColor() const { return ((uint32)A << 24) | ((uint32)R << 16) | ((uint32)G << 8) | (uint32)B; }
	// The names in this group list channels from the highest byte to the lowest. FColor(1, 2, 3,
	// 4) packs to 0x04010203 here and to 0x01020304 in ToPackedRGBA.
	constexpr uint32 ToPackedARGB() const { return ((uint32)A << 24) | ((uint32)R << 16) | ((uint32)G << 8) | (uint32)B; }
	constexpr uint32 ToPackedABGR() const { return ((uint32)A << 24) | ((uint32)B << 16) | ((uint32)G << 8) | (uint32)R; }
	constexpr uint32 ToPackedRGBA() const { return ((uint32)R << 24) | ((uint32)G << 16) | ((uint32)B << 8) | (uint32)A; }
	constexpr uint32 ToPackedBGRA() const { return ((uint32)B << 24) | ((uint32)G << 16) | ((uint32)R << 8) | (uint32)A; }

	// Comparing the packed values tests all four channels at once, alpha included.
	constexpr bool operator==(const FColor& C) const { return DWColor() == C.DWColor(); }
	constexpr bool operator!=(const FColor& C) const { return DWColor() != C.DWColor(); }

	constexpr FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }

	// Channels divided by 255 without decoding the sRGB curve.
	FLinearColor ReinterpretAsLinear() const { return FLinearColor(R / 255.f, G / 255.f, B / 255.f, A / 255.f); }
};

// Defined once both types are complete; inline allows the header to be included in several source
// files without duplicate definitions.
inline constexpr FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
inline constexpr FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
inline constexpr FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
inline constexpr FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
inline constexpr FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);

inline constexpr FColor FColor::White(255, 255, 255);
inline constexpr FColor FColor::Black(0, 0, 0);
inline constexpr FColor FColor::Transparent(0, 0, 0, 0);
inline constexpr FColor FColor::Red(255, 0, 0);
inline constexpr FColor FColor::Green(0, 255, 0);
inline constexpr FColor FColor::Blue(0, 0, 255);
inline constexpr FColor FColor::Yellow(255, 255, 0);
inline constexpr FColor FColor::Cyan(0, 255, 255);
inline constexpr FColor FColor::Magenta(255, 0, 255);
inline constexpr FColor FColor::Orange(243, 156, 18);
inline constexpr FColor FColor::Purple(169, 7, 228);
inline constexpr FColor FColor::Turquoise(26, 188, 156);
inline constexpr FColor FColor::Silver(189, 195, 199);
inline constexpr FColor FColor::Emerald(46, 204, 113);

namespace UE::Color::Private
{
	inline float SRGBToLinear(uint8 Channel)
	{
		// The curve is a straight line near black and a power above it. Channel 10 is about 0.0392
		// and takes the line, while 11 is about 0.0431 and takes the power.
		const float C = (float)Channel / 255.f;
		return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
	}

	inline float LinearToSRGB(float C)
	{
		// Inverse of SRGBToLinear, with the matching threshold on the linear side. ToFColor clamps
		// first, so C lies in 0..1.
		return C <= 0.0031308f ? C * 12.92f : std::pow(C, 1.0f / 2.4f) * 1.055f - 0.055f;
	}
}

inline FLinearColor::FLinearColor(const FColor& Color)
	: R(UE::Color::Private::SRGBToLinear(Color.R))
	, G(UE::Color::Private::SRGBToLinear(Color.G))
	, B(UE::Color::Private::SRGBToLinear(Color.B))
	, A((float)Color.A / 255.f)
{
}

inline FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(Color);
}

inline FLinearColor FLinearColor::FromPow22Color(const FColor& Color)
{
	// Uses a plain 2.2 power in place of the two-part sRGB curve, so results differ slightly from
	// FromSRGBColor, most noticeably in dark channels.
	return FLinearColor(std::pow(Color.R / 255.f, 2.2f), std::pow(Color.G / 255.f, 2.2f), std::pow(Color.B / 255.f, 2.2f), Color.A / 255.f);
}

inline FColor FLinearColor::ToFColor(const bool bSRGB) const
{
	// Clamping comes before encoding and scaling, so values above 1 saturate and the byte casts
	// stay within 0..255.
	float FloatR = FMath::Clamp(R, 0.0f, 1.0f);
	float FloatG = FMath::Clamp(G, 0.0f, 1.0f);
	float FloatB = FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	if (bSRGB)
	{
		FloatR = UE::Color::Private::LinearToSRGB(FloatR);
		FloatG = UE::Color::Private::LinearToSRGB(FloatG);
		FloatB = UE::Color::Private::LinearToSRGB(FloatB);
	}
	// Scaling by just under 256 and flooring gives the 256 levels nearly equal shares of 0..1,
	// while 1.0 still lands on 255. A linear 0.5 becomes 127 without the curve; with it, about
	// 0.735 becomes 188.
	return FColor(
		(uint8)FMath::FloorToInt(FloatR * 255.999f),
		(uint8)FMath::FloorToInt(FloatG * 255.999f),
		(uint8)FMath::FloorToInt(FloatB * 255.999f),
		(uint8)FMath::FloorToInt(FloatA * 255.999f));
}

inline FColor FLinearColor::ToFColorSRGB() const
{
	return ToFColor(true);
}

inline FColor FLinearColor::Quantize() const
{
	// Truncation drops the fraction, so 0.999 gives 254.7 and then 254. The clamp follows the
	// integer conversion and catches channels outside 0..1.
	return FColor(
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(R * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(G * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(B * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::TruncToInt(A * 255.f), 0, 255));
}

inline FColor FLinearColor::QuantizeRound() const
{
	// Rounds to the nearest level where Quantize truncates: 0.999 gives 255 here.
	return FColor(
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(R * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(G * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(B * 255.f), 0, 255),
		(uint8)FMath::Clamp<int32>(FMath::RoundToInt(A * 255.f), 0, 255));
}

inline FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;
	// The largest channel picks the third of the colour wheel, and the difference of the other two
	// shifts the hue by up to 60 degrees either way. Greys get hue 0, which also avoids dividing
	// by a zero range. Around red the shift may be negative, so 360 is added and wrapped: (1, 0,
	// 0.5) gives -30 and then 330.
	const float Hue = (RGBMax == RGBMin ? 0.0f :
		RGBMax == R ? FMath::Fmod((((G - B) / RGBRange) * 60.0f) + 360.0f, 360.0f) :
		RGBMax == G ? (((B - R) / RGBRange) * 60.0f) + 120.0f :
		RGBMax == B ? (((R - G) / RGBRange) * 60.0f) + 240.0f :
		0.0f);
	// Black has no maximum to divide by, so its saturation is set to 0.
	const float Saturation = (RGBMax == 0.0f ? 0.0f : RGBRange / RGBMax);
	return FLinearColor(Hue, Saturation, RGBMax, A);
}

inline FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;
	// Splits the wheel into six sectors of 60 degrees; the fraction is the position within the
	// sector. Hue should not be negative, because the floor is later cast to unsigned.
	const float HDiv60 = Hue / 60.0f;
	const float HDiv60Floor = std::floor(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;
	// The levels a channel can take: the maximum, the minimum, one falling across the sector and
	// one rising across it.
	const float RGBValues[4] = {
		Value,
		Value * (1.0f - Saturation),
		Value * (1.0f - (HDiv60Fraction * Saturation)),
		Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation)),
	};
	// Each row lists, for R, G and B in turn, which level to use in that sector. Row 0 runs from
	// red to yellow: R at the maximum, G rising, B at the minimum.
	const uint32 RGBSwizzle[6][3] = {
		{ 0, 3, 1 },
		{ 2, 0, 1 },
		{ 1, 0, 3 },
		{ 1, 2, 0 },
		{ 3, 1, 0 },
		{ 0, 1, 2 },
	};
	// The remainder wraps a hue of 360 back to row 0. Hue 330 with full saturation and value gives
	// 5.5, so row 5 with fraction 0.5 returns (1, 0, 0.5), the colour that LinearRGBToHSV maps to
	// 330.
	const uint32 SwizzleIndex = ((uint32)HDiv60Floor) % 6;
	return FLinearColor(RGBValues[RGBSwizzle[SwizzleIndex][0]], RGBValues[RGBSwizzle[SwizzleIndex][1]], RGBValues[RGBSwizzle[SwizzleIndex][2]], A);
}
