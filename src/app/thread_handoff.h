// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt hands a queued call to the window's thread through its own locks and semaphores. Qt as the
// distribution ships it is not built for ThreadSanitizer, which therefore cannot see that order;
// these marks state it where our calls hand data over. They cost nothing in other builds.
#if defined(__SANITIZE_THREAD__)
#define KVX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KVX_THREAD_SANITIZER 1
#endif
#endif

#ifdef KVX_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

namespace kvx {

// What this thread wrote before HandOver(token) is seen by a thread after its TakeOver(token).
inline void HandOver([[maybe_unused]] const void* token) {
#ifdef KVX_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(token));
#endif
}
inline void TakeOver([[maybe_unused]] const void* token) {
#ifdef KVX_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(token));
#endif
}

}  // namespace kvx
