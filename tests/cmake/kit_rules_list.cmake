# Reads one allow-list (kit_rules.cmake checks that a bad one fails).
cmake_minimum_required(VERSION 3.25)
include(${RULES_FILE})
tandivo_kit_rule_violations(${SRC} ${LIST} found)
