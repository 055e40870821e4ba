-- A script that claims more configurations than the host asks for: only the first
-- 64 are asked for, and the start-up ends.
local asked = 0

function getNumConfigurationsHandler()
    return 1e12
end

function getConfigurationHandler(number)
    asked = number
    if number <= 2 then
        config.SetConfigName("frequency " .. number)
        config.RAMConfig(0x20, number)
    end
end

function isValidForCurrentControllerHandler(version, identification, custom)
    return 1
end

function afterLoading()
    print("asked up to", asked)
end
