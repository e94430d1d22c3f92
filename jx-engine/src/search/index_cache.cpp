// The fingerprint of a pack (SipHash-1-3) and the process-wide cache of
// search indexes.
#include <bit>
#include <cstring>

#include "jx/search_index.h"

namespace jx::ask {

namespace {

// SipHash-1-3 over a stream of bytes: one compression round per 8-byte
// block, three finalisation rounds.
class SipHash13 {
 public:
  SipHash13(uint64_t k0, uint64_t k1)
      : v0_(k0 ^ 0x736f6d6570736575ULL),
        v1_(k1 ^ 0x646f72616e646f6dULL),
        v2_(k0 ^ 0x6c7967656e657261ULL),
        v3_(k1 ^ 0x7465646279746573ULL) {}

  // Byte by byte up to a block boundary, then whole 8-byte blocks read
  // little-endian, then the rest: the same hash as add_byte on each byte.
  void add(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size() && length_ % 8 != 0) add_byte(static_cast<uint8_t>(bytes[i++]));
    for (; i + 8 <= bytes.size(); i += 8) {
      uint64_t block = 0;
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&block, bytes.data() + i, 8);
      } else {
        for (int b = 7; b >= 0; --b) block = (block << 8) | static_cast<uint8_t>(bytes[i + b]);
      }
      compress(block);
      length_ += 8;
    }
    while (i < bytes.size()) add_byte(static_cast<uint8_t>(bytes[i++]));
  }
  void add_byte(uint8_t b) {
    tail_ |= static_cast<uint64_t>(b) << (8 * (length_ % 8));
    if (++length_ % 8 == 0) {
      compress(tail_);
      tail_ = 0;
    }
  }
  uint64_t finish() {
    compress(tail_ | (static_cast<uint64_t>(length_) << 56));
    v2_ ^= 0xff;
    round();
    round();
    round();
    return v0_ ^ v1_ ^ v2_ ^ v3_;
  }

 private:
  void round() {
    v0_ += v1_;
    v1_ = std::rotl(v1_, 13);
    v1_ ^= v0_;
    v0_ = std::rotl(v0_, 32);
    v2_ += v3_;
    v3_ = std::rotl(v3_, 16);
    v3_ ^= v2_;
    v0_ += v3_;
    v3_ = std::rotl(v3_, 21);
    v3_ ^= v0_;
    v2_ += v1_;
    v1_ = std::rotl(v1_, 17);
    v1_ ^= v2_;
    v2_ = std::rotl(v2_, 32);
  }
  void compress(uint64_t m) {
    v3_ ^= m;
    round();
    v0_ ^= m;
  }
  uint64_t v0_, v1_, v2_, v3_;
  uint64_t tail_ = 0;
  uint64_t length_ = 0;
};

constexpr uint8_t kSeparator = 0xFF;

}  // namespace

uint64_t siphash13(uint64_t k0, uint64_t k1, std::string_view bytes) noexcept {
  SipHash13 h(k0, k1);
  h.add(bytes);
  return h.finish();
}

uint64_t search_index_fingerprint(const Pack& pack) {
  // The stream is gathered first and hashed in whole blocks: it is hashed on
  // every lookup of the index.
  size_t size = pack.model.size() + pack.version.size() + 10;
  for (const auto& r : pack.relations) size += r.key.size() + 1;
  for (const auto& p : pack.procedures) size += p.key.size() + p.name.size() + 18;
  std::string stream;
  stream.reserve(size);
  auto add_u64_le = [&stream](uint64_t x) {
    char le[8];
    for (int i = 0; i < 8; ++i) le[i] = static_cast<char>(x >> (8 * i));
    stream.append(le, 8);
  };
  const char separator = static_cast<char>(kSeparator);
  stream += pack.model;
  stream += separator;
  stream += pack.version;
  stream += separator;
  add_u64_le(pack.forms.size());
  for (const auto& r : pack.relations) {
    stream += r.key;
    stream += separator;
  }
  for (const auto& p : pack.procedures) {
    stream += p.key;
    stream += separator;
    stream += p.name;
    stream += separator;
    add_u64_le(p.templates.size());
    add_u64_le(p.inputs.size());
  }
  return siphash13(0, 0, stream);
}

std::shared_ptr<const SearchIndex> SearchIndexCache::get(const void* identity, uint64_t fingerprint,
                                                         const Builder& build) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& s : slots_) {
      if (s.identity == identity && s.fingerprint == fingerprint) return s.index;
    }
  }
  // Built without the lock: two threads that miss together both build, and
  // later lookups find the older slot.
  std::shared_ptr<const SearchIndex> index = build();
  std::lock_guard<std::mutex> lock(mutex_);
  if (capacity_ > 0 && slots_.size() >= capacity_) slots_.erase(slots_.begin());
  if (capacity_ > 0) slots_.push_back({identity, fingerprint, index});
  return index;
}

size_t SearchIndexCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return slots_.size();
}

std::shared_ptr<const SearchIndex> get_search_index(const Model& model) {
  const uint64_t fingerprint = search_index_fingerprint(model.pack);
  // Never destroyed: detached workers may search while the process exits.
  static SearchIndexCache* const cache = new SearchIndexCache(kSearchIndexCacheSlots);
  return cache->get(&model, fingerprint, [&model] { return build_search_index(model); });
}

}  // namespace jx::ask
