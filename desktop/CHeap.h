#pragma once
// Whether the C library's heap holds the program's memory. Under the
// address sanitizer it does not (the sanitizer's allocator stands in for
// it): tuning or trimming it then does nothing for the program, and a trim
// was seen to crash a thread on its way out of a program ending early.

namespace platform {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kCHeapHoldsTheProgram = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kCHeapHoldsTheProgram = false;
#else
inline constexpr bool kCHeapHoldsTheProgram = true;
#endif
#else
inline constexpr bool kCHeapHoldsTheProgram = true;
#endif

}  // namespace platform
