#pragma once

// Arrays here always live on the heap; the allocator parameter of the engine's containers is
// accepted and ignored so declarations read the same.
class FDefaultAllocator {};
template<int NumInlineElements>
class TInlineAllocator {};
class FDefaultSetAllocator {};
