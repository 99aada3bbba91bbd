// The rules by which XML nodes become a JSON document, for any JSON tree.
//
// Elements become null, a string or an object; attributes and text become
// strings; children that share a name become an array. The rules are written
// once here and carried out on two trees: RapidJSON's, printed as JSON text
// (XmlToJson.h), and JsonCpp's, built directly (XmlToJsonValue.h). A Tree
// supplies:
//   using Value; using Member;              a value and a handle to a member
//   void CheckLevel(unsigned level);        a value is produced at that level
//   void SetNull(Value&); void SetObject(Value&);
//   void SetString(Value&, std::string_view);
//   Member AddMember(Value& object, std::string_view name);
//   Value& At(Value& object, Member);
//   Value& AppendToArray(Value& member);    makes the member an array (of its
//                                           value) if it is none, and returns
//                                           a new null element at its end
// Where one name is produced twice in one object, the later value is the one
// that counts: a JSON reader keeps the later of two members, and a tree that
// keeps one member per name replaces the earlier value.
#ifndef MANIFESTMANAGER_CONVERT_XMLTREEBUILDER_H
#define MANIFESTMANAGER_CONVERT_XMLTREEBUILDER_H

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

using XmlNode = rapidxml::xml_node<char>;

// The member name of text and CDATA content inside an element.
inline constexpr std::string_view kXmlTextMemberName = "#value";
// The member name of a CDATA section at the top level.
inline constexpr std::string_view kXmlTopLevelCdataName = "";

// The value of a text or CDATA node or an attribute, read as a zero-terminated
// text: a reference to code 0 ends it.
template <class Named>
std::string_view XmlNodeText(const Named& node) {
  const void* zero = std::memchr(node.value(), 0, node.value_size());
  const std::size_t size =
      zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - node.value())
           : node.value_size();
  return std::string_view(node.value(), size);
}

// An element's name without its prefix: what follows the first ':'.
inline std::string_view XmlLocalName(const XmlNode& element) {
  const std::string_view name(element.name(), element.name_size());
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

template <class Tree>
class XmlTreeBuilder {
 public:
  using Value = typename Tree::Value;

  explicit XmlTreeBuilder(Tree& tree) : tree_(tree) {}

  // The document object (level 1): one member per top-level element, named by
  // its local name, and one with the empty name per top-level CDATA section.
  void ConvertXmlDocument(const rapidxml::xml_document<>& document, Value& object) {
    tree_.CheckLevel(1);
    tree_.SetObject(object);
    for (const XmlNode* node = document.first_node(); node; node = node->next_sibling()) {
      const std::string_view name =
          node->type() == rapidxml::node_element ? XmlLocalName(*node) : kXmlTopLevelCdataName;
      ConvertXmlNode(*node, tree_.At(object, tree_.AddMember(object, name)), 2);
    }
  }

  // Sets `value`, which lies at `level`, from an element, text or CDATA node.
  // Returns the deepest level that the value reaches.
  unsigned ConvertXmlNode(const XmlNode& node, Value& value, unsigned level) {
    tree_.CheckLevel(level);
    if (node.type() != rapidxml::node_element) {
      tree_.SetString(value, XmlNodeText(node));
      return level;
    }
    const XmlNode* child = node.first_node();
    const bool hasAttributes = node.first_attribute() != nullptr;
    if (!hasAttributes && child == nullptr) {
      tree_.SetNull(value);
      return level;
    }
    const bool singleText = child != nullptr && child->type() == rapidxml::node_data &&
                            child->next_sibling() == nullptr;
    if (!hasAttributes && singleText) {
      tree_.SetString(value, XmlNodeText(*child));
      return level;
    }
    tree_.SetObject(value);
    if (singleText) {
      // The text is produced before the attributes, so that an attribute
      // named "#value" replaces it.
      tree_.CheckLevel(level + 1);
      tree_.SetString(tree_.At(value, tree_.AddMember(value, kXmlTextMemberName)),
                      XmlNodeText(*child));
      AddXmlAttributes(node, value, level + 1);
      return level + 1;
    }
    unsigned deepest = level;
    if (hasAttributes) {
      AddXmlAttributes(node, value, level + 1);
      deepest = level + 1;
    }
    if (child != nullptr) deepest = std::max(deepest, ConvertChildren(node, value, level + 1));
    return deepest;
  }

  // Adds one string member, at `level`, per attribute of the element, in
  // document order, named as written.
  void AddXmlAttributes(const XmlNode& element, Value& object, unsigned level) {
    tree_.CheckLevel(level);
    for (const rapidxml::xml_attribute<char>* attribute = element.first_attribute(); attribute;
         attribute = attribute->next_attribute()) {
      const std::string_view name(attribute->name(), attribute->name_size());
      tree_.SetString(tree_.At(object, tree_.AddMember(object, name)), XmlNodeText(*attribute));
    }
  }

  // The second or a later child of one name: makes the member an array of
  // its value if it is none yet (a child's value never is one), and returns a
  // new element at its end for the child's value. The first child's value,
  // which reached `firstDeepest`, now lies one level deeper.
  Value& MergeRepeatedChild(Value& member, unsigned firstDeepest) {
    tree_.CheckLevel(firstDeepest + 1);
    return tree_.AppendToArray(member);
  }

 private:
  // A child name met within the element being converted.
  struct ChildName {
    std::string_view name;
    typename Tree::Member member;
    unsigned firstDeepest;  // deepest level of the first child's value
  };

  // Above this many names an element looks its names up in a hash table.
  static constexpr std::size_t kLinearLookupNames = 16;

  // The members that the children of `element` give, at `level`. Returns the
  // deepest level reached.
  unsigned ConvertChildren(const XmlNode& element, Value& object, unsigned level) {
    // The names of this element's children occupy names_[base...]; deeper
    // elements use the entries above and drop them again before they return.
    const std::size_t base = names_.size();
    std::unique_ptr<std::unordered_map<std::string_view, std::size_t>> index;
    unsigned deepest = level;
    for (const XmlNode* child = element.first_node(); child; child = child->next_sibling()) {
      const std::string_view name =
          child->type() == rapidxml::node_element ? XmlLocalName(*child) : kXmlTextMemberName;
      const std::size_t found = FindName(base, index.get(), name);
      if (found == kNotFound) {
        const typename Tree::Member member = tree_.AddMember(object, name);
        const unsigned reached = ConvertXmlNode(*child, tree_.At(object, member), level);
        deepest = std::max(deepest, reached);
        names_.push_back(ChildName{name, member, reached});
        if (index) {
          index->emplace(name, names_.size() - 1);
        } else if (names_.size() - base > kLinearLookupNames) {
          index = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
          for (std::size_t i = base; i < names_.size(); ++i) index->emplace(names_[i].name, i);
        }
        continue;
      }
      const unsigned firstDeepest = names_[found].firstDeepest;
      Value& slot = MergeRepeatedChild(tree_.At(object, names_[found].member), firstDeepest);
      deepest = std::max(deepest, firstDeepest + 1);
      deepest = std::max(deepest, ConvertXmlNode(*child, slot, level + 1));
    }
    names_.resize(base);
    return deepest;
  }

  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  std::size_t FindName(std::size_t base,
                       const std::unordered_map<std::string_view, std::size_t>* index,
                       std::string_view name) const {
    if (index != nullptr) {
      const auto it = index->find(name);
      return it == index->end() ? kNotFound : it->second;
    }
    for (std::size_t i = base; i < names_.size(); ++i) {
      if (names_[i].name == name) return i;
    }
    return kNotFound;
  }

  Tree& tree_;
  std::vector<ChildName> names_;
};

#endif  // MANIFESTMANAGER_CONVERT_XMLTREEBUILDER_H
