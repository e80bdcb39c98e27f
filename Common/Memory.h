// The engine's allocation entry points on the process heap.
#pragma once

#include <cstddef>

// Allocates size bytes; null when the heap is exhausted. file and line name the caller and are not
// stored.
void* MemAlloc(std::size_t size, const char* file, int line);
// Frees memory from MemAlloc or MemRealloc; null is allowed.
void MemFree(void* memory);
// Resizes with the heap's realloc semantics (null memory allocates, the result may move).
void* MemRealloc(void* memory, std::size_t newSize);
// A MemAlloc'd copy of text (length + 1 bytes), tagged with the caller's file and line.
char* StrDup(const char* text, const char* file, int line);

#define MEM_ALLOC(size) MemAlloc((size), __FILE__, __LINE__)
#define STR_DUP(text) StrDup((text), __FILE__, __LINE__)
