#pragma once
// The coroutine library under one name, `furrow::coro`. A standard library that predates
// <coroutine> (the web build's libc++ 13) still has it as <experimental/coroutine>; the
// compiler accepts either, and nothing else in the tree needs to know which one it got.

#if __has_include(<coroutine>)
#include <coroutine>
namespace furrow {
namespace coro = std;
}  // namespace furrow
#else
#include <experimental/coroutine>
namespace furrow {
namespace coro = std::experimental;
}  // namespace furrow
#endif
