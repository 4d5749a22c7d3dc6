#pragma once

// Basic types of the engine. TCHAR is the engine's wide character; on this platform wchar_t is
// 32 bits wide, so TEXT literals are UTF-32 and every code point fits one character.

#include <cstddef>
#include <cstdint>

using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using UPTRINT = std::uintptr_t;
using PTRINT = std::intptr_t;

using ANSICHAR = char;
using WIDECHAR = wchar_t;
using UTF8CHAR = char8_t;
using UTF16CHAR = char16_t;
using UTF32CHAR = char32_t;
using TCHAR = wchar_t;

using TYPE_OF_NULLPTR = decltype(nullptr);

#define TEXT_PASTE(x) L##x
#define TEXT(x) TEXT_PASTE(x)

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))
#define UE_NODISCARD [[nodiscard]]

#ifndef PLATFORM_WINDOWS
#define PLATFORM_WINDOWS 0
#endif
#define PLATFORM_LINUX 1
#define WITH_EDITOR 1
#define WITH_EDITORONLY_DATA 1

// Modules export everything on this platform; the API macros exist so declarations read as in
// the engine.
#define CORE_API
#define COREUOBJECT_API
#define ENGINE_API
#define UNREALED_API
#define SLATE_API
#define SLATECORE_API
#define INPUTCORE_API
#define APPLICATIONCORE_API
#define MESHDESCRIPTION_API
#define STATICMESHDESCRIPTION_API
#define TOOLMENUS_API
#define TOOLWIDGETS_API
#define ASSETTOOLS_API
#define LEVELEDITOR_API

constexpr int32 INDEX_NONE = -1;

enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

enum ENoInit
{
	NoInit
};
