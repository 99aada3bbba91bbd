#include "convert/TextEscaping.h"

#include <boost/algorithm/string/replace.hpp>
#include <utility>
#include <vector>

namespace {

// Pairs of (search text, replacement text), applied in order, each to the
// result of the ones before it.
using ReplacementList = std::vector<std::pair<std::u16string, std::u16string>>;

void ApplyReplacements(const ReplacementList& replacements, std::u16string& text) {
  // replace_all scans left to right and resumes after each replacement, so a
  // pair never sees what it inserted itself.
  for (const auto& pair : replacements)
    boost::algorithm::replace_all(text, pair.first, pair.second);
}

}  // namespace

void EscapePercent(std::u16string& text) {
  // Built on the first call; racing first calls wait for the one that builds.
  static const ReplacementList kReplacements = {{u"%", u"%%"}};
  ApplyReplacements(kReplacements, text);
}

void EscapeXmlEntities(std::u16string& text) {
  // The ampersand goes first, so that the ampersands of the later
  // replacements stay as they are.
  static const ReplacementList kReplacements = {
      {u"&", u"&amp;"}, {u"\"", u"&quot;"}, {u"'", u"&apos;"}, {u"<", u"&lt;"}, {u">", u"&gt;"}};
  ApplyReplacements(kReplacements, text);
}
