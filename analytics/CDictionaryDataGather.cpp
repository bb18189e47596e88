/*
 * Wraps one jsoncpp value so that callers read and write its members by name. Reads go through
 * member, which returns null for a null name, a missing member or a document that is not an
 * object, so a lookup never adds a member. Writes go through settableMember, which accepts only a
 * null or object document and creates the member. Nested objects and arrays are handed out as
 * copies made by copyOf, so changing them never reaches this document; SetDictionary likewise
 * stores a copy.
 */
#include "analytics/CDictionaryDataGather.h"

#include "analytics/JsonParse.h"
#include "engine2d/platform/CCCommon.h"

#include <json/writer.h>

#include <climits>

namespace {

// Booleans count as numbers, so true reads as 1 in GetInt and as 1.0 in GetDouble.
bool isNumeric(const Json::Value& value) { return value.isNumeric() || value.isBool(); }

// jsoncpp throws for an integer that does not fit; such a member reads as
// absent instead.
bool toInt(const Json::Value& value, int& out)
{
    if (value.isBool()) {
        out = value.asBool() ? 1 : 0;
        return true;
    }
    if (value.isInt()) {
        out = value.asInt();
        return true;
    }
    if (value.isDouble()) {
        double real = value.asDouble();
        // The open bounds INT_MIN - 1 and INT_MAX + 1 accept every double whose truncation fits in
        // an int. 2147483647.9 truncates to INT_MAX and is kept; 2147483648.0 is refused, and the
        // caller gets the default.
        if (real > static_cast<double>(INT_MIN) - 1.0 && real < static_cast<double>(INT_MAX) + 1.0) {
            out = static_cast<int>(real);
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<CDictionaryDataGather> CDictionaryDataGather::copyOf(const Json::Value& value)
{
    // Strings and numbers are refused, so a copy is always a document that can hold members or
    // items; a null value becomes an empty document.
    if (!value.isObject() && !value.isArray() && !value.isNull()) {
        return nullptr;
    }
    std::unique_ptr<CDictionaryDataGather> copy(new CDictionaryDataGather);
    copy->m_document = value;
    return copy;
}

CDictionaryDataGather::~CDictionaryDataGather() { Clear(); }

void CDictionaryDataGather::ParseFromString(const char* text)
{
    // The document is emptied first, so a null or empty text leaves an empty document rather than
    // the previous one.
    m_document = Json::Value();
    if (!text || !*text) {
        return;
    }
    JsonParse::parse(text, JsonParse::Syntax::Lenient, m_document, "JSON document");
}

const Json::Value* CDictionaryDataGather::member(const char* name) const
{
    if (!name || !m_document.isObject() || !m_document.isMember(name)) {
        return nullptr;
    }
    // isMember is checked first, so a missing name yields null rather than a pointer to some
    // value.
    return &m_document[name];
}

Json::Value* CDictionaryDataGather::settableMember(const char* name)
{
    if (!CCAssert(name, "member name missing")) {
        return nullptr;
    }
    // A null document turns into an object when operator[] adds its first member; an array or
    // scalar document is refused.
    if (!CCAssert(m_document.isNull() || m_document.isObject(), "document is not an object")) {
        return nullptr;
    }
    return &m_document[name];
}

void CDictionaryDataGather::SetInt(const char* name, int value)
{
    if (Json::Value* slot = settableMember(name)) {
        *slot = value;
    }
}

void CDictionaryDataGather::SetDouble(const char* name, double value)
{
    if (Json::Value* slot = settableMember(name)) {
        *slot = value;
    }
}

void CDictionaryDataGather::SetString(const char* name, const char* value)
{
    if (!value) {
        value = "";
    }
    if (Json::Value* slot = settableMember(name)) {
        *slot = value;
    }
}

void CDictionaryDataGather::SetDictionary(const char* name, const CDictionaryDataGather* other)
{
    if (!other) {
        return;
    }
    // The copy is taken before the slot is created, so when other is this document, the copy is
    // the document as it was before the new member existed.
    Json::Value copy = other->m_document;
    if (Json::Value* slot = settableMember(name)) {
        *slot = std::move(copy);
    }
}

void CDictionaryDataGather::Clear()
{
    // clear is called only on an object or array; a null or scalar document is left unchanged.
    if (m_document.isObject() || m_document.isArray()) {
        m_document.clear();
    }
}

int CDictionaryDataGather::GetInt(const char* name, int defaultValue) const
{
    const Json::Value* value = member(name);
    int result = defaultValue;
    // A string member such as "5", or a number outside the int range, gives the default.
    if (value && isNumeric(*value) && toInt(*value, result)) {
        return result;
    }
    return defaultValue;
}

double CDictionaryDataGather::GetDouble(const char* name, double defaultValue) const
{
    const Json::Value* value = member(name);
    if (!value || !isNumeric(*value)) {
        return defaultValue;
    }
    return value->asDouble();
}

const char* CDictionaryDataGather::GetString(const char* name) const
{
    const Json::Value* value = member(name);
    if (!value || !value->isString()) {
        return nullptr;
    }
    return value->asCString();
}

std::unique_ptr<CDictionaryDataGather> CDictionaryDataGather::GetDictionary(const char* name) const
{
    const Json::Value* value = member(name);
    // A missing member, a string or a number yields null; a null member yields an empty copy.
    return value ? copyOf(*value) : nullptr;
}

void CDictionaryDataGather::ToString(std::string& out) const
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    out = Json::writeString(writer, m_document) + "\n";
}

int CDictionaryDataGather::AppendArrayDouble(const char* name, double value)
{
    const Json::Value* existing = member(name);
    // This check comes before settableMember, which would create the member. A missing member is
    // created null, and append turns it into a one-item array. A number member is left alone and 0
    // is returned.
    if (existing && !existing->isArray()) {
        return 0;
    }
    Json::Value* slot = settableMember(name);
    if (!slot) {
        return 0;
    }
    slot->append(value);
    return 1;
}

int CDictionaryDataGather::GetSize() const
{
    if (!m_document.isObject() && !m_document.isArray()) {
        return 0;
    }
    // On an object, size counts the members; on an array, it counts the items.
    return static_cast<int>(m_document.size());
}

void CDictionaryDataGather::GetMemberNames(std::vector<std::string>& out) const
{
    out.clear();
    if (m_document.isObject()) {
        out = m_document.getMemberNames();
    }
}

const Json::Value* CDictionaryDataGather::ValidateArrayItem(const char* name, unsigned index) const
{
    const Json::Value* value = member(name);
    // For a member holding [1, 2, 3], index 3 gives null and index 2 gives the whole array, not
    // the item.
    if (!value || !value->isArray() || index >= value->size()) {
        return nullptr;
    }
    return value;
}

double CDictionaryDataGather::GetArrayDouble(const char* name, unsigned index, double defaultValue) const
{
    const Json::Value* array = ValidateArrayItem(name, index);
    if (!array) {
        return defaultValue;
    }
    const Json::Value& item = (*array)[index];
    return isNumeric(item) ? item.asDouble() : defaultValue;
}

std::unique_ptr<CDictionaryDataGather> CDictionaryDataGather::GetArrayDictionary(
    const char* name, unsigned index) const
{
    const Json::Value* array = ValidateArrayItem(name, index);
    if (!array) {
        return nullptr;
    }
    const Json::Value& item = (*array)[index];
    // A null item gives null rather than the empty copy that copyOf would make, unlike
    // GetDictionary for a null member.
    return item.isNull() ? nullptr : copyOf(item);
}
