#pragma once
// An allocator for byte buffers whose every byte is about to be overwritten: growing a vector with
// it leaves the new elements as the memory held them instead of clearing them first, which would
// be a pass over the whole buffer for nothing. Explicit values (assign(n, 0), insert) are written
// as usual.
#include <memory>
#include <new>
#include <utility>

template <typename T>
struct TUnclearedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUnclearedAllocator<U>;
  };
  TUnclearedAllocator() = default;
  template <typename U>
  TUnclearedAllocator(const TUnclearedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... TArgs>
  void construct(U* p, TArgs&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<TArgs>(args)...);
  }
};
