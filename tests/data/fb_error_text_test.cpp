#include "data/fb_error_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/cp932.h"

namespace karuneo::data {
namespace {

// The codes that have an explanation, written out as ranges independently of the table.
std::set<long> ExplainedCodes() {
    const std::pair<long, long> ranges[] = {
        {335544321, 335544378}, {335544380, 335544384}, {335544386, 335544386}, {335544388, 335544397},
        {335544403, 335544416}, {335544418, 335544421}, {335544424, 335544439}, {335544441, 335544447},
        {335544450, 335544467}, {335544469, 335544504}, {335544506, 335544701}, {335544788, 335544788},
        {336330766, 336330766}, {336330817, 336330817},
    };
    std::set<long> codes;
    for (auto [first, last] : ranges) {
        for (long code = first; code <= last; ++code) codes.insert(code);
    }
    return codes;
}

// The SQL code under which a code is explained; any SQL code serves the others.
long SqlCodeFor(long code) {
    if (code == 335544788) return -901;
    if (code == 336330817) return -902;
    return -999;
}

TEST(FbErrorText, FixedExplanationsAreExact) {
    struct Case {
        long code;
        long sqlCode;
        const char* text;
    } cases[] = {
        {335544321, -802, "（算術式の例外，数値のオーバーフロー，文字列の切り捨てのいずれかが発生しました）"},
        {335544324, -904, "（データベースハンドルが無効です。有効な接続がありません）"},
        {335544325, -924, "（データベースの接続または作成に関するパラメータが間違っています）"},
        {335544333, -902, "（isc 内部のソフトウェア一貫性チェック）"},
        {335544336, -913, "（デッドロック：変更できません。）"},
        {335544344, -902, "（ファイルの入出力エラーが発生しました）"},
        {335544345, -901, "（NO WAIT トランザクションのロックが衝突しています）"},
        {335544349, -803, "（指定のコード（索引）は既に登録されています。『索引は重複値を格納できません』）"},
        {335544352, -551, "（アクセスは許可されていません）"},
        {335544375, -904, "（データベースが使用できません）"},
        {335544472, -902, "（ユーザー名とパスワードが定義されていません。）"},
        {335544665, -803, "（同じコードが登録されています。「PRIMARY KEY またはUNIQUE KEY 制約に違反」）"},
        {335544788, -901,
         "（操作を実行することができません。データベースのSYSDBAか所有者のどちらかでなければなりません。）"},
        {336330766, -902, "（データベースの上書きはできません。）"},
        {336330817, -902, "（ディレクトリ名・データーベスに全角文字は使用できません。）"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFbErrorText(c.code, c.sqlCode), c.text) << c.code;
    }
}

TEST(FbErrorText, TwoCodesAreExplainedOnlyWithTheirSqlCode) {
    for (long sqlCode : {-902L, -904L, -1L, 0L}) {
        EXPECT_EQ(GetFbErrorText(335544788, sqlCode), " ") << sqlCode;
    }
    for (long sqlCode : {-901L, -904L, -1L, 0L}) {
        EXPECT_EQ(GetFbErrorText(336330817, sqlCode), " ") << sqlCode;
    }
    EXPECT_NE(GetFbErrorText(335544788, -901), " ");
    EXPECT_NE(GetFbErrorText(336330817, -902), " ");
    // Every other code ignores the SQL code, including the two that gate their neighbours.
    for (long code : {335544344L, 335544701L, 336330766L}) {
        const std::string text = GetFbErrorText(code, -902);
        EXPECT_EQ(GetFbErrorText(code, -901), text) << code;
        EXPECT_EQ(GetFbErrorText(code, 0), text) << code;
    }
}

TEST(FbErrorText, CodesWithoutExplanationGiveOneSpace) {
    for (long code : {335544379L, 335544385L, 335544387L, 335544398L, 335544402L, 335544417L, 335544422L,
                      335544440L, 335544448L, 335544468L, 335544505L, 335544702L, 335544721L, 335544320L,
                      336330765L, 336330818L, 0L, -1L}) {
        for (long sqlCode : {-901L, -902L, 0L}) {
            EXPECT_EQ(GetFbErrorText(code, sqlCode), " ") << code << " / " << sqlCode;
        }
    }
}

TEST(FbErrorText, TableHoldsExactlyTheExplainedCodesInOrder) {
    const std::set<long> expected = ExplainedCodes();
    ASSERT_EQ(expected.size(), 368u);
    std::vector<long> codes;
    for (const auto& row : FbErrorTextRows()) codes.push_back(row.code);
    EXPECT_EQ(codes, std::vector<long>(expected.begin(), expected.end()));
}

// Scans the neighbourhood of every range so that a lookup that slips to a neighbouring row, or
// misses the first or last row, shows up.
TEST(FbErrorText, EveryExplainedCodeGivesAFramedJapaneseTextAndNoOtherCodeDoes) {
    const std::set<long> explained = ExplainedCodes();
    const std::string open = "（";
    const std::string close = "）";
    for (auto [first, last] : {std::pair{335544300L, 335544800L}, std::pair{336330700L, 336330900L}}) {
        for (long code = first; code <= last; ++code) {
            const std::string text = GetFbErrorText(code, SqlCodeFor(code));
            if (!explained.contains(code)) {
                EXPECT_EQ(text, " ") << code;
                continue;
            }
            ASSERT_GT(text.size(), open.size() + close.size()) << code;
            EXPECT_TRUE(text.starts_with(open)) << code << " " << text;
            EXPECT_TRUE(text.ends_with(close)) << code << " " << text;
            // Placeholder noise of the server's message templates must not leak through.
            EXPECT_EQ(text.find('@'), std::string::npos) << code << " " << text;
            EXPECT_EQ(text.find("Missing arg"), std::string::npos) << code << " " << text;
            // The explanation goes into Shift_JIS logs and message boxes: it must convert as is.
            EXPECT_NO_THROW(Utf8ToCp932(text, Unmappable::Strict)) << code << " " << text;
        }
    }
}

}  // namespace
}  // namespace karuneo::data
