// Running a piece of work on a thread of its own with a stack of a chosen
// size, to show how much stack it needs.
#ifndef MANIFESTMANAGER_TESTS_RUNONSTACK_H
#define MANIFESTMANAGER_TESTS_RUNONSTACK_H

#include <cstddef>
#include <functional>

// Runs `work` on a new thread whose stack holds `bytes` and waits for it.
// `work` must not let an exception escape.
void RunOnStack(std::size_t bytes, const std::function<void()>& work);

#endif  // MANIFESTMANAGER_TESTS_RUNONSTACK_H
