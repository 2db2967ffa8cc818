#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

// Tables whose cases start processes run one CTest test per case: the test is parameterized by
// the case's description, and the table is looked up by it inside the test body (where the
// fixture's world exists).

// A gtest name made from a description: "a review \"passt.\" that also edited" becomes
// "aReviewPasstThatAlsoEdited".
std::string caseTestName(const std::string &description);

// The name generator for INSTANTIATE_TEST_SUITE_P with descriptions as parameters.
struct CaseTestName
{
    std::string operator()(const ::testing::TestParamInfo<std::string> &info) const { return caseTestName(info.param); }
};

// The descriptions of a table's cases (each case has a `name`), in order.
template<typename Table>
std::vector<std::string> caseNames(const Table &cases)
{
    std::vector<std::string> names;
    for (const auto &c : cases) {
        names.emplace_back(c.name);
    }
    return names;
}

// A copy of the case with this description; fails the test when there is none.
template<typename Table>
auto caseNamed(const Table &cases, const std::string &name) -> std::decay_t<decltype(*std::begin(cases))>
{
    for (const auto &c : cases) {
        if (name == c.name) {
            return c;
        }
    }
    ADD_FAILURE() << "no case named " << name;
    return *std::begin(cases);
}
