// The analytics library's JSON document: one jsoncpp value read and written by
// member name, with the caller's default for a member that is missing or of
// another type. Reading never adds a member.
#pragma once

#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

class CDictionaryDataGather {
public:
    CDictionaryDataGather() = default;
    ~CDictionaryDataGather();

    // Replaces the document by the parsed text. A text that does not parse
    // leaves an empty document and a line on the log; the caller is told
    // nothing.
    void ParseFromString(const char* text);

    void SetInt(const char* name, int value);
    void SetDouble(const char* name, double value);
    void SetString(const char* name, const char* value);
    void SetDictionary(const char* name, const CDictionaryDataGather* other);

    // Removes every member or item; an object stays an object, an array an array.
    void Clear();

    int GetInt(const char* name, int defaultValue) const;
    double GetDouble(const char* name, double defaultValue) const;
    // Owned by the document; valid while the member lives. Null unless a string.
    const char* GetString(const char* name) const;
    // A copy of an object or array member; null for any other member.
    std::unique_ptr<CDictionaryDataGather> GetDictionary(const char* name) const;

    // Indented text, members sorted by name.
    void ToString(std::string& out) const;

    // 0 when the member exists and is not an array; else appends and returns 1.
    int AppendArrayDouble(const char* name, double value);

    int GetSize() const;
    void GetMemberNames(std::vector<std::string>& out) const;

    // The array member when index lies inside it; else null.
    const Json::Value* ValidateArrayItem(const char* name, unsigned index) const;
    double GetArrayDouble(const char* name, unsigned index, double defaultValue) const;
    std::unique_ptr<CDictionaryDataGather> GetArrayDictionary(const char* name, unsigned index) const;

private:
    // A copy of an object, array or null value; null for any other value.
    static std::unique_ptr<CDictionaryDataGather> copyOf(const Json::Value& value);
    const Json::Value* member(const char* name) const;
    Json::Value* settableMember(const char* name);

    Json::Value m_document;
};
