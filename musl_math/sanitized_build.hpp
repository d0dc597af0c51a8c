// Whether this build runs under AddressSanitizer, whose runtime, linked ahead
// of everything else, holds an interceptor of sincos (calling the system's
// own) that takes the name before musl_math can. Such a build is for finding
// faults, not for the same bits; the tests skip the sincos checks there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif
