#pragma once

#include <cstring>
#include "HAL/Platform.h"

// A 16-bit IEEE 754 float (1 sign, 5 exponent, 10 mantissa bits), as the engine stores texture
// coordinates of render vertices. Conversion rounds to nearest even; too large becomes infinity.
class FFloat16
{
public:
	uint16 Encoded = 0;

	FFloat16() = default;
	explicit FFloat16(float Value) { Set(Value); }

	void Set(float Value)
	{
		uint32 Bits = 0;
		std::memcpy(&Bits, &Value, sizeof(Bits));
		const uint16 Sign = static_cast<uint16>((Bits >> 16) & 0x8000u);
		const uint32 FloatExponent = (Bits >> 23) & 0xffu;
		uint32 Mantissa = Bits & 0x7fffffu;
		if (FloatExponent == 0xffu)
		{
			Encoded = static_cast<uint16>(Sign | 0x7c00u | (Mantissa ? 0x200u : 0u));
			return;
		}
		const int32 Exponent = static_cast<int32>(FloatExponent) - 127 + 15;
		if (Exponent >= 31)
		{
			Encoded = static_cast<uint16>(Sign | 0x7c00u);
			return;
		}
		uint32 Half = 0;
		uint32 Remainder = 0;
		uint32 Halfway = 0;
		if (Exponent <= 0)
		{
			// Below the smallest normal: a subnormal, or zero when even that is too small.
			if (Exponent < -10)
			{
				Encoded = Sign;
				return;
			}
			Mantissa |= 0x800000u;
			const uint32 Shift = static_cast<uint32>(14 - Exponent);
			Half = Mantissa >> Shift;
			Remainder = Mantissa & ((1u << Shift) - 1u);
			Halfway = 1u << (Shift - 1u);
		}
		else
		{
			Half = (static_cast<uint32>(Exponent) << 10) | (Mantissa >> 13);
			Remainder = Mantissa & 0x1fffu;
			Halfway = 0x1000u;
		}
		// A carry out of the mantissa raises the exponent, up to infinity: still the right value.
		if (Remainder > Halfway || (Remainder == Halfway && (Half & 1u)))
		{
			++Half;
		}
		Encoded = static_cast<uint16>(Sign | Half);
	}

	float GetFloat() const
	{
		const uint32 Sign = static_cast<uint32>(Encoded & 0x8000u) << 16;
		const uint32 Exponent = (Encoded >> 10) & 0x1fu;
		uint32 Mantissa = Encoded & 0x3ffu;
		uint32 Bits = 0;
		if (Exponent == 0x1fu)
		{
			Bits = Sign | 0x7f800000u | (Mantissa << 13);
		}
		else if (Exponent != 0)
		{
			Bits = Sign | ((Exponent - 15u + 127u) << 23) | (Mantissa << 13);
		}
		else if (Mantissa != 0)
		{
			// A subnormal half is a normal float: shift the mantissa up to its leading one.
			uint32 FloatExponent = 127u - 15u + 1u;
			while (!(Mantissa & 0x400u))
			{
				Mantissa <<= 1;
				--FloatExponent;
			}
			Bits = Sign | (FloatExponent << 23) | ((Mantissa & 0x3ffu) << 13);
		}
		else
		{
			Bits = Sign;
		}
		float Value = 0.f;
		std::memcpy(&Value, &Bits, sizeof(Value));
		return Value;
	}

	operator float() const { return GetFloat(); }
};
