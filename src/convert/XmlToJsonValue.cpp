#include "convert/XmlToJsonValue.h"

#include <rapidxml/rapidxml.hpp>

#include <string_view>
#include <utility>

#include "convert/JsonNestingLimit.h"
#include "convert/XmlDocumentReader.h"
#include "convert/XmlTreeBuilder.h"

namespace {

// JsonCpp's tree, whose objects hold one member per name: a name given again
// replaces the earlier value, as the JSON reader does with a repeated name.
// The nesting limit is the reader's.
class JsonValueTree {
 public:
  using Value = Json::Value;
  using Member = Json::Value*;  // members stay in place while others are added

  void CheckLevel(unsigned level) const {
    if (level > kJsonNestingLimit) Json::throwRuntimeError(kJsonNestingLimitMessage);
  }
  // Values are set by exchanging payloads with a new value: no comments or
  // offsets are ever set, so there is nothing else to move.
  void SetNull(Value& value) const { Set(value, Value()); }
  void SetObject(Value& value) const { Set(value, Value(Json::objectValue)); }
  void SetString(Value& value, std::string_view text) const {
    Set(value, Value(text.data(), text.data() + text.size()));
  }

  Member AddMember(Value& object, std::string_view name) const {
    return object.demand(name.data(), name.data() + name.size());
  }
  Value& At(Value&, Member member) const { return *member; }

  Value& AppendToArray(Value& member) const {
    if (!member.isArray()) {
      Value array(Json::arrayValue);
      array.append(std::move(member));
      member.swapPayload(array);
    }
    return member.append(Value());
  }

 private:
  static void Set(Value& value, Value&& newValue) { value.swapPayload(newValue); }
};

}  // namespace

void ConvertXmlToJsonValue(char* text, Json::Value& document) {
  rapidxml::xml_document<> xml;
  ReadXmlDocument(text, xml);
  JsonValueTree tree;
  XmlTreeBuilder<JsonValueTree>(tree).ConvertXmlDocument(xml, document);
}
