-- A table of count entries, each value: the data of a key of a chosen size.
return function(count, value)
    local data = {}
    for index = 1, count do
        data[index] = value
    end
    return data
end
