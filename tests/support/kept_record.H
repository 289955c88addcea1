// A plain global record (or array) copied when a fixture is made and put back when it goes,
// so that what a test sets in it does not reach the tests run after it in the same process.
#pragma once

#include <cstring>
#include <type_traits>
#include <vector>

class kept_record {
public:
    template <class T>
    explicit kept_record(T &record)
        : at_(&record), copy_(reinterpret_cast<const unsigned char *>(&record),
                              reinterpret_cast<const unsigned char *>(&record) + sizeof(T))
    {
        static_assert(std::is_trivially_copyable_v<T>, "kept byte for byte");
    }
    ~kept_record() { std::memcpy(at_, copy_.data(), copy_.size()); }
    kept_record(const kept_record &) = delete;
    kept_record &operator=(const kept_record &) = delete;

private:
    void *at_;
    std::vector<unsigned char> copy_;
};
