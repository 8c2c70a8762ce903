// The RC4 key stream against published vectors, the hooks on single reads and writes, and
// the encode/decode walk on the file's bytes, with the check of a password's fit.
#include <gtest/gtest.h>

#include <cstring>

#include "records_test_tables.h"
#include "table/cipher.h"
#include "table/file_io.h"
#include "table/records.h"

namespace zelt {
namespace {

using test::BuildTable;
using test::ReadFileBytes;
using test::SampleOffset;
using test::SampleRecords;
using test::TempDir;

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::vector<uint8_t> Encrypt(std::string_view key, std::string_view text) {
  std::vector<uint8_t> stream = Rc4KeyStream(key, text.size());
  for (size_t i = 0; i < text.size(); ++i) stream[i] ^= uint8_t(text[i]);
  return stream;
}

TEST(Rc4, KeyStreamMatchesPublishedVectors) {
  // Even-length keys are used as given; the published vectors.
  EXPECT_EQ(Hex(Encrypt("Wiki", "pedia")), "1021BF0420");
  EXPECT_EQ(Hex(Encrypt("Secret", "Attack at dawn")), "45A01F645FC35B383552544B9BF5");
  // An odd-length key gets the padding byte: "Key" encrypts as "Key ".
  EXPECT_EQ(Encrypt("Key", "Plaintext"), Encrypt("Key ", "Plaintext"));
  EXPECT_NE(Hex(Encrypt("Key", "Plaintext")), "BBF316E8D940AF0AD3");
  // At most 32 characters count.
  const std::string long33(33, 'x');
  EXPECT_EQ(Encrypt(long33, "abc"), Encrypt(long33.substr(0, 32), "abc"));
}

struct CipherTable {
  TempDir dir;
  std::string path = BuildTable(dir, "t.dbf", test::kSampleFields, SampleRecords(5));
  std::unique_ptr<OpenTable> table = OpenTableFile(path);
};

TEST(Cipher, EncodeThenDecodeRestoresEveryByteAndHooksShowClearText) {
  CipherTable t;
  ASSERT_TRUE(t.table);
  const std::vector<uint8_t> before = ReadFileBytes(t.path);
  EXPECT_EQ(RecordsWithForeignMarks(*t.table, ""), 0);
  ASSERT_EQ(EncodeTableRecords(*t.table, "secret").ok, 1);
  const std::vector<uint8_t> encoded = ReadFileBytes(t.path);
  ASSERT_EQ(encoded.size(), before.size());
  const std::vector<uint8_t> stream = Rc4KeyStream("secret", test::kSampleRecordLength);
  for (size_t r = 0; r < 5; ++r)
    for (size_t k = 0; k < test::kSampleRecordLength; ++k)
      ASSERT_EQ(encoded[SampleOffset(r) + k], uint8_t(before[SampleOffset(r) + k] ^ stream[k])) << r << "/" << k;
  // The header and the end byte stay in clear.
  EXPECT_EQ(test::Slice(encoded, 0, SampleOffset(0)), test::Slice(before, 0, SampleOffset(0)));
  EXPECT_EQ(encoded.back(), 0x1A);

  // With the password the records read, write and mark in clear; the file stays encoded.
  SetPassword(*t.table, "secret");
  EXPECT_EQ(RecordsWithForeignMarks(*t.table, "secret"), 0);
  ASSERT_EQ(ReadRecord(*t.table, 2), 1);
  EXPECT_EQ(std::string(t.table->recordBuffer.begin(), t.table->recordBuffer.begin() + 13), test::SampleRecord(2));
  ASSERT_EQ(ReadField(*t.table, 3, 0), 1);
  EXPECT_EQ(std::string(t.table->recordBuffer.begin() + 1, t.table->recordBuffer.begin() + 9), "rec3    ");
  SetFieldRaw(*t.table, 0, "NEW3    ", 8);
  ASSERT_EQ(WriteField(*t.table, 3, 0), 1);
  ASSERT_EQ(MarkDeleted(*t.table, 4), 1);
  ASSERT_EQ(ReadRecord(*t.table, 3), 1);
  EXPECT_EQ(std::string(t.table->recordBuffer.begin(), t.table->recordBuffer.begin() + 9), " NEW3    ");
  ASSERT_EQ(ReadMark(*t.table, 4), 1);
  EXPECT_EQ(t.table->deletionByte, kDeletedMark);
  const std::vector<uint8_t> edited = ReadFileBytes(t.path);
  EXPECT_EQ(edited[SampleOffset(4)], uint8_t('*' ^ stream[0]));
  EXPECT_EQ(edited[SampleOffset(3) + 1], uint8_t('N' ^ stream[1]));

  ClearPassword(*t.table);
  EXPECT_FALSE(HasPassword(*t.table));
  ASSERT_EQ(EncodeTableRecords(*t.table, "secret").ok, 1);
  std::vector<uint8_t> expected = before;
  std::memcpy(expected.data() + SampleOffset(3) + 1, "NEW3", 4);
  expected[SampleOffset(4)] = '*';
  const std::vector<uint8_t> decoded = ReadFileBytes(t.path);
  EXPECT_EQ(test::Slice(decoded, SampleOffset(0), 5 * 13), test::Slice(expected, SampleOffset(0), 5 * 13));
}

TEST(Cipher, AWrongPasswordOrAnEncodedTableShowsInTheMarks) {
  CipherTable t;
  ASSERT_EQ(EncodeTableRecords(*t.table, "right").ok, 1);
  // Without a password the table looks encoded; the wrong password does not fit.
  EXPECT_EQ(RecordsWithForeignMarks(*t.table, ""), 5);
  EXPECT_EQ(RecordsWithForeignMarks(*t.table, "wrong"), 5);
  EXPECT_EQ(RecordsWithForeignMarks(*t.table, "right"), 0);
}

TEST(Cipher, AFailedWriteStopsTheWalkAtTheRecordReached) {
  CipherTable t;
  const std::vector<uint8_t> before = ReadFileBytes(t.path);
  FileFault fault;
  fault.writeBytesLeft = 0;
  SetFileFault(fault);
  WalkResult result = EncodeTableRecords(*t.table, "secret");
  ClearFileFault();
  EXPECT_EQ(result.ok, 0);
  EXPECT_EQ(result.failedRecord, 0);
  EXPECT_EQ(ReadFileBytes(t.path), before);
}

}  // namespace
}  // namespace zelt
