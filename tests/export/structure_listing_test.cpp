// Structure rows of every listing format, the type names, the XML elements and the
// structure-extended table, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "expr/small_table.h"
#include "export/structure_listing.h"
#include "support/temp_dir.h"

namespace zelt {
namespace {

class StructureListingTest : public ::testing::Test {
 protected:
  void Open(const std::vector<test::FieldSpec>& fields) {
    table_ = test::OpenSmallTable(dir_, fields, {});
    ASSERT_TRUE(table_);
  }
  std::string Listing(int format, bool sql2000 = false) { return StructureListing(*table_, format, sql2000); }
  test::TempDir dir_;
  std::unique_ptr<OpenTable> table_;
};

TEST_F(StructureListingTest, NameAndPriceInEveryTextFormat) {
  Open({{"NAME", 'C', 10}, {"PRICE", 'N', 8, 2}});
  const std::string& path = table_->tablePath;
  EXPECT_EQ(Listing(kExportSql), "CREATE TABLE \"" + path + "\" (\r\n\tNAME        Character(10),\r\n"
                                 "\tPRICE       Numeric(8,2)\r\n\t);\r\n\r\n");
  EXPECT_EQ(Listing(kExportMiva), "<MvCREATE NAME=\"zelt\" DATABASE=\"" + path + "\" FIELDS=\"\r\n"
                                  "\tNAME\tCHAR(10),\r\n\tPRICE\tNUMBER(8.2)\"\r\n\tTYPE=\"Xbase3\">\r\n");
  EXPECT_EQ(Listing(kExportText), "File: " + path + "\r\nName        Type          Length\r\n"
                                  "NAME        Character      10\r\n"
                                  "PRICE       Numeric         8  2\r\n");
  EXPECT_EQ(Listing(kExportClipper), "DBCREATE(\"" + path + "\", {;\r\n"
                                     "\t{ \"NAME\",        \"C\",  10,   0 },;\r\n"
                                     "\t{ \"PRICE\",       \"N\",   8,   2 },;\r\n\t})\r\n\r\n");
  EXPECT_EQ(Listing(kExportFoxPro), "CREATE TABLE \"" + path + "\" ( ;\r\n\tNAME        C(10), ;\r\n"
                                    "\tPRICE       N(8,2) ;\r\n\t)\r\n\r\n");
  EXPECT_EQ(Listing(kExportHtml),
            "<p align=center>" + path + "</p><table border=1>\r\n"
            "<tr><td>NAME</td><td>Character</td><td align=right>10</td><td>&nbsp;</td></tr>\r\n"
            "<tr><td>PRICE</td><td>Numeric</td><td align=right>8</td><td align=right>2</td></tr>\r\n</table>\r\n");
}

TEST_F(StructureListingTest, RowShapesByTypeAndDecimals) {
  Open({{"QTY", 'N', 5}, {"WHEN", 'D', 8}, {"NOTE", 'M', 10}, {"ABCDEFGHIJ", 'L', 1}});
  std::string sql, fox, text, clipper;
  for (int i = 0; i < 4; ++i) {
    WriteSqlRow(sql, *table_, i, i == 3, false);
    WriteFoxProRow(fox, *table_, i, i == 3);
    WriteTextRow(text, *table_, i);
    WriteClipperRow(clipper, *table_, i);
  }
  EXPECT_EQ(sql, "\tQTY         Numeric(5),\r\n\tWHEN        DateTime,\r\n\tNOTE        Blob(0,1),\r\n"
                 "\tABCDEFGHIJ  Boolean\r\n");
  EXPECT_EQ(fox, "\tQTY         N(5), ;\r\n\tWHEN        D, ;\r\n\tNOTE        M, ;\r\n\tABCDEFGHIJ  L ;\r\n");
  EXPECT_EQ(text, "QTY         Numeric         5  0\r\nWHEN        Date            8\r\n"
                  "NOTE        Memo           10\r\nABCDEFGHIJ  Logical         1\r\n");
  // A ten-letter name leaves two blanks before the type's quote, a three-letter one nine.
  EXPECT_NE(clipper.find("{ \"QTY\",         \"N\""), std::string::npos);
  EXPECT_NE(clipper.find("{ \"ABCDEFGHIJ\",  \"L\""), std::string::npos);
  std::string quoted;
  WriteSqlRow(quoted, *table_, 0, true, false, true);
  EXPECT_EQ(quoted, "\t\"QTY\"       Numeric(5)\r\n");
}

TEST_F(StructureListingTest, SqlAndMivaTypeNames) {
  Open({{"D", 'D', 8}, {"T", 'T', 8}, {"L", 'L', 1}, {"M", 'M', 10}, {"Y", 'Y', 8},
        {"B8", 'B', 8, 2}, {"B0", 'B', 8}, {"B10", 'B', 10}, {"I", 'I', 4}, {"G", 'G', 10}, {"N", 'N', 6}});
  struct Case {
    int field;
    const char* sql;
    const char* sql2000;
    const char* miva;
  };
  const Case cases[] = {
      {0, "DateTime", "DateTime", "DATE"},         {1, "DateTime", "DateTime", "CHAR(14)"},
      {2, "Boolean", "Bit", "BOOL"},               {3, "Blob(0,1)", "Text", "MEMO"},
      {4, "Money", "Money", "NUMBER(20.4)"},       {5, "Numeric(20,2)", "Numeric(20,2)", "NUMBER(8.2)"},
      {6, "Numeric(20)", "Numeric(20)", "NUMBER(8)"}, {7, "Blob(0,2)", "Text", "BLOB"},
      {8, "Integer", "Integer", "NUMBER(10)"},     {9, "General", "General", "MEMO"},
      {10, "Numeric", "Numeric", "NUMBER(6)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SqlTypeName(*table_, c.field, false), c.sql) << c.field;
    EXPECT_EQ(SqlTypeName(*table_, c.field, true), c.sql2000) << c.field;
    EXPECT_EQ(MivaTypeName(*table_, c.field), c.miva) << c.field;
  }
}

TEST_F(StructureListingTest, XmlRowElements) {
  Open({{"NAME", 'C', 10}, {"EMPTY", 'C', 0}});
  std::strcpy(table_->aliases[0].data(), "A&B");
  std::string out;
  WriteXmlRow(out, *table_, 0);
  EXPECT_EQ(out, "      <Field>\r\n         <Field_Name>NAME</Field_Name>\r\n"
                 "         <Field_Type>Character</Field_Type>\r\n         <Field_Len>10</Field_Len>\r\n"
                 "         <Field_Dec/>\r\n         <Alias>A&amp;B</Alias>\r\n      </Field>\r\n");
  out.clear();
  WriteXmlRow(out, *table_, 1);
  EXPECT_NE(out.find("<Field_Len/>"), std::string::npos);
  EXPECT_NE(out.find("<Alias/>"), std::string::npos);
  EXPECT_EQ(XmlTextElement("X", "a<b>\"c\x01"), "<X>a&lt;b&gt;\"c</X>");
  EXPECT_EQ(XmlNumberElement("N", 0), "<N/>");
}

TEST_F(StructureListingTest, StructureExtendedTableBytes) {
  Open({{"NAME", 'C', 10}, {"WIDE", 'C', 300}, {"PRICE", 'N', 8, 2}});
  std::strcpy(table_->aliases[2].data(), "Price of one");
  std::string bytes = Listing(kExportTable);
  ASSERT_EQ(bytes.size(), 193u + 3 * 50 + 1);
  const uint8_t head[12] = {0x03, 0x64, 0x09, 0x0D, 3, 0, 0, 0, 193, 0, 50, 0};
  EXPECT_EQ(bytes.substr(0, 12), std::string(reinterpret_cast<const char*>(head), 12));
  EXPECT_EQ(bytes.substr(12, 20), std::string(20, '\0'));
  struct Descriptor {
    const char* name;
    char type;
    int displacement, width;
  };
  const Descriptor descriptors[] = {{"FIELD_NAME", 'C', 1, 10}, {"FIELD_TYPE", 'C', 11, 1}, {"FIELD_LEN", 'N', 12, 3},
                                    {"FIELD_DEC", 'N', 15, 3},  {"DESCRIPT", 'C', 18, 32}};
  for (int k = 0; k < 5; ++k) {
    std::string d = bytes.substr(size_t(32 + 32 * k), 32);
    std::string name(descriptors[k].name);
    EXPECT_EQ(d.substr(0, 11), name + std::string(11 - name.size(), '\0'));
    EXPECT_EQ(d[11], descriptors[k].type);
    EXPECT_EQ(uint8_t(d[12]), descriptors[k].displacement);
    EXPECT_EQ(uint8_t(d[16]), descriptors[k].width);
    EXPECT_EQ(d.substr(17), std::string(15, '\0'));
  }
  EXPECT_EQ(bytes[192], '\x0D');
  EXPECT_EQ(bytes.substr(193, 50), " NAME      C 10  0" + std::string(32, ' '));
  EXPECT_EQ(bytes.substr(243, 50), " WIDE      C 44  1" + std::string(32, ' '));
  EXPECT_EQ(bytes.substr(293, 50), " PRICE     N  8  2Price of one" + std::string(20, ' '));
  EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(StructureListingTest, NameWithoutTerminatorEndsAtTenCharacters) {
  Open({{"NAME", 'C', 10}});
  std::memcpy(table_->fields[0].name.data(), "ABCDEFGHIJK", 11);
  EXPECT_EQ(ListedFieldName(*table_, 0), "ABCDEFGHIJ");
  std::string row;
  WriteStructureTableRecord(row, *table_, 0);
  EXPECT_EQ(row.substr(0, 12), " ABCDEFGHIJC");
}

TEST_F(StructureListingTest, TextListingsAppendTableListingReplacesAndOpenTablesAreRefused) {
  Open({{"NAME", 'C', 10}});
  std::string txt = dir_.File("list.txt");
  ASSERT_EQ(WriteStructureListing(*table_, kExportText, txt), 1);
  ASSERT_EQ(WriteStructureListing(*table_, kExportText, txt), 1);
  std::string once = Listing(kExportText);
  auto bytes = test::ReadFileBytes(txt);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), once + once);

  std::string dbf = dir_.File("list.dbf");
  ASSERT_EQ(WriteStructureListing(*table_, kExportTable, dbf), 1);
  ASSERT_EQ(WriteStructureListing(*table_, kExportTable, dbf), 1);
  EXPECT_EQ(test::ReadFileBytes(dbf).size(), 193u + 50 + 1);

  auto before = test::ReadFileBytes(table_->tablePath);
  EXPECT_EQ(WriteStructureListing(*table_, kExportTable, table_->tablePath), 0);
  EXPECT_EQ(WriteStructureListing(*table_, kExportTable, dbf, false, [](const std::string&) { return true; }), 0);
  EXPECT_EQ(test::ReadFileBytes(table_->tablePath), before);
}

}  // namespace
}  // namespace zelt
