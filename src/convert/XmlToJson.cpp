#include "convert/XmlToJson.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <rapidxml/rapidxml.hpp>

#include <string_view>
#include <utility>

#include "convert/XmlDocumentReader.h"
#include "convert/XmlTreeBuilder.h"

namespace {

// RapidJSON's tree, whose objects keep every member they are given, in order.
// Names and strings point into the XML text; the document's pool holds the
// rest and is released as a whole.
class RapidJsonTree {
 public:
  using Value = rapidjson::Value;
  using Member = rapidjson::SizeType;  // a member's place in its object

  explicit RapidJsonTree(rapidjson::Document::AllocatorType& allocator) : allocator_(allocator) {}

  // The JSON reader applies the nesting limit to the printed text.
  void CheckLevel(unsigned) const {}
  void SetNull(Value& value) const { value.SetNull(); }
  void SetObject(Value& value) const { value.SetObject(); }
  void SetString(Value& value, std::string_view text) const { value.SetString(Ref(text)); }

  Member AddMember(Value& object, std::string_view name) const {
    object.AddMember(Value(Ref(name)), Value(), allocator_);
    return object.MemberCount() - 1;
  }
  Value& At(Value& object, Member member) const { return (object.MemberBegin() + member)->value; }

  Value& AppendToArray(Value& member) const {
    if (!member.IsArray()) {
      Value first(std::move(member));
      member.SetArray();
      member.PushBack(first, allocator_);
    }
    member.PushBack(Value(), allocator_);
    return member[member.Size() - 1];
  }

 private:
  static rapidjson::GenericStringRef<char> Ref(std::string_view text) {
    return rapidjson::StringRef(text.data(), static_cast<rapidjson::SizeType>(text.size()));
  }

  rapidjson::Document::AllocatorType& allocator_;
};

}  // namespace

std::string ConvertXmlToJson(char* text) {
  rapidxml::xml_document<> xml;
  ReadXmlDocument(text, xml);

  rapidjson::Document document;
  RapidJsonTree tree(document.GetAllocator());
  XmlTreeBuilder<RapidJsonTree>(tree).ConvertXmlDocument(xml, document);

  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  document.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}
