#pragma once
// Every unit test fails when it logs an error line, unless it says beforehand that it
// expects one: a test of a failure path calls ExpectErrorLog() first.
namespace testsupport {

void ExpectErrorLog();

}  // namespace testsupport
