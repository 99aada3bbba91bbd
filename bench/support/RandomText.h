// Random texts for the benchmarks' generated inputs: counts, decimal
// numbers, hexadecimal digits, GUIDs and lower-case words, all drawn from one
// seeded engine, so that a seed gives the same texts every run.
#ifndef MANIFESTMANAGER_BENCH_SUPPORT_RANDOMTEXT_H
#define MANIFESTMANAGER_BENCH_SUPPORT_RANDOMTEXT_H

#include <random>
#include <string>

class RandomText {
 public:
  explicit RandomText(unsigned seed) : engine_(seed) {}

  // A count from 0 to below - 1.
  int Count(int below) { return static_cast<int>(engine_() % static_cast<unsigned>(below)); }
  // A raw draw from 0 to below - 1.
  unsigned Below(unsigned below) { return engine_() % below; }
  std::string Number(unsigned below) { return std::to_string(Below(below)); }
  std::string Hex(int digits) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < digits; ++i) text += kDigits[Below(16)];
    return text;
  }
  std::string Guid() {
    // One draw per statement: the compiler orders the operands of one
    // expression as it likes.
    const std::string low = Hex(8);
    const std::string mid = Hex(4);
    const std::string high = Hex(4);
    const std::string clock = Hex(4);
    const std::string node = Hex(12);
    return "{" + low + "-" + mid + "-" + high + "-" + clock + "-" + node + "}";
  }
  std::string Word() {
    std::string text;
    for (int i = 0, n = 4 + Count(8); i < n; ++i) text += static_cast<char>('a' + Count(26));
    return text;
  }

 private:
  std::mt19937 engine_;
};

#endif  // MANIFESTMANAGER_BENCH_SUPPORT_RANDOMTEXT_H
