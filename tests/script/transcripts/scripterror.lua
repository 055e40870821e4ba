-- The top level fails on its last line.
print("before", #GetArgs())
error("x")
